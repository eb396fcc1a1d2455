/*
 * Adds the optional reason row through CFormRows and reads it back trimmed, so a reason of only
 * blanks counts as none.
 */
#include "forms/ui/ReasonForChange.h"

#include "common/ui/FormRows.h"

#include <QLineEdit>

namespace ReasonForChange
{
QLineEdit* AddRow(CFormRows& rows)
{
    QLineEdit* edit = rows.AddLine(
        QStringLiteral("Reason for change"), QStringLiteral("reasonEdit"),
        QStringLiteral("Why you make this change (optional): the change history keeps it with "
                       "the change."));
    edit->setPlaceholderText(QStringLiteral("optional"));
    return edit;
}

QString Of(const QLineEdit* edit)
{
    // A null edit yields an empty reason, as does one holding only spaces.
    return edit ? edit->text().trimmed() : QString();
}
} // namespace ReasonForChange
