#pragma once

#include "common/ui/FormButtonBox.h"
#include "common/ui/ImageButton.h"
#include "history/ui/HistoryListTable.h"

#include <QDialog>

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
    // An entry form's Save, Cancel and Help: Cancel closes, Save and Help call the form's slots.
    template <class Form>
    CFormButtonBox* AddFormButtons(Form* form, const QString& saveHelp, void (Form::*onSave)(),
                                   void (Form::*onHelp)())
    {
        auto* buttons = new CFormButtonBox(form);
        buttons->Save()->setWhatsThis(saveHelp);
        buttons->Cancel()->setWhatsThis(QStringLiteral("Closes the window without saving."));
        connect(buttons, &CFormButtonBox::SaveClicked, form, onSave);
        connect(buttons, &CFormButtonBox::CancelClicked, form, &QDialog::reject);
        connect(buttons, &CFormButtonBox::HelpClicked, form, onHelp);
        return buttons;
    }
    static void OpenHelp(const QString& page, const QString& status);
    // The list's selected row (exactly one, within count), else -1 after the warning and, when
    // given, the status text.
    static int SelectedRowOrWarn(const CHistoryListTable& list, qsizetype count,
                                 const QString& message, const QString& status);
    // A question before a change; No shows the cancelled status text.
    static bool ConfirmDelete(const QString& question, const QString& cancelledStatus);
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_Started = false;
};
