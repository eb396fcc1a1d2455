#pragma once

#include <QWidget>

class CImageButton;

// The Save, Cancel and Help buttons every form ends with, in that order, right-aligned. Save is
// the default button, so Enter saves; Esc cancels through the dialog as usual. The buttons are
// named "saveButton", "cancelButton" and "helpButton".
class CFormButtonBox : public QWidget
{
    Q_OBJECT
public:
    explicit CFormButtonBox(QWidget* parent = nullptr);

    CImageButton* Save() const { return m_Save; }
    CImageButton* Cancel() const { return m_Cancel; }
    CImageButton* Help() const { return m_Help; }

signals:
    void SaveClicked();
    void CancelClicked();
    void HelpClicked();

private:
    CImageButton* m_Save;
    CImageButton* m_Cancel;
    CImageButton* m_Help;
};
