#pragma once

#include <QDialog>

class CImageButton;

// What the library dialogs share: image buttons named by their captions, F1 on a control showing
// that control's pop-up help, and the help page with its status text.
class CHistoryDialog : public QDialog
{
    Q_OBJECT
public:
    CHistoryDialog(const QString& objectName, const QString& caption, QWidget* parent);

protected:
    // The dialog's start, run when it is first shown: callers set its members before exec().
    virtual void Start() {}

    CImageButton* AddButton(int bitmapId, const QString& caption, const QString& objectName,
                            const QString& toolTip, const QString& popupHelp);
    static void OpenHelp(const QString& page, const QString& status);
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_Started = false;
};
