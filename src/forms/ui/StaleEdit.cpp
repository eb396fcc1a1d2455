/*
 * Handles an edit refused as stale. It first refreshes the window's view of the stored models,
 * then tells the analyst and turns the finding and answer into reload, keep or close. Answer then
 * carries out that choice on the form.
 */
#include "forms/ui/StaleEdit.h"

#include "common/Prompter.h"
#include "model_edit/ApplicationState.h"
#include "model_edit/ReadStamp.h"

#include <QDialog>

namespace
{
const QString Caption = QStringLiteral("Changed by someone else");
}

CStaleEdit::Next CStaleEdit::Offer(CApplicationState& app, const CReadStamp& stamp)
{
    // The callback may be unset; the message is still shown without the refresh.
    if (app.m_ShowStoredModels)
        app.m_ShowStoredModels();
    CPrompter::Status(
        QStringLiteral("The edit was not saved: someone else changed the item......."));
    // Only a changed item can be read again. Any other finding, such as the item being gone, gets
    // a warning and closes the form.
    if (stamp.LastFound() != CReadStamp::Found::Changed)
    {
        CPrompter::Message(stamp.Refusal(), CPrompter::Icon::Warning, Caption);
        return Next::Close;
    }
    // Yes to the reload question means Reload; no keeps what was typed.
    return CPrompter::Ask(stamp.Refusal() + QStringLiteral("\n\n") + CReadStamp::ReloadQuestion(),
                          Caption)
               ? Next::Reload
               : Next::Keep;
}

void CStaleEdit::Answer(CApplicationState& app, const CReadStamp& stamp, QDialog& form,
                        const std::function<void()>& reload)
{
    switch (Offer(app, stamp))
    {
    case Next::Reload:
        reload();
        break;
    case Next::Close:
        form.reject();
        break;
    case Next::Keep:
        break;
    }
}
