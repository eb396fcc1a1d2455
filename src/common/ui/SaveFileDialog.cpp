/*
 * Sends every save-path question through one stored answer, or through the system save dialog when
 * none is set.
 */
#include "common/ui/SaveFileDialog.h"

#include <QFileDialog>

namespace
{
CSaveFileDialog::Answer& Answered()
{
    // A function-local static is built on its first call, so it exists before any caller reaches
    // it.
    static CSaveFileDialog::Answer answer;
    return answer;
}
} // namespace

QString CSaveFileDialog::Ask(QWidget* parent, const QString& caption, const QString& suggested,
                             const QString& filter)
{
    if (Answered())
        return Answered()(parent, caption, suggested, filter);
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

void CSaveFileDialog::SetAnswer(Answer answer)
{
    Answered() = std::move(answer);
}
