#include "forms/ui/FilteredEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

CFilteredEdit::CFilteredEdit(QString accepted, QWidget* parent)
    : QLineEdit(parent), m_Accepted(std::move(accepted))
{
}

bool CFilteredEdit::Accepts(QChar c) const
{
    // Backspace, tab, Ctrl+V and the like carry control characters: they keep their usual work.
    return !c.isPrint() || m_Accepted.contains(c);
}

void CFilteredEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (!typed.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    {
        for (const QChar c : typed)
        {
            if (!Accepts(c))
            {
                event->accept(); // dropped silently
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CFilteredEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Characters composed through an input method are typed characters too.
    QString kept;
    for (const QChar c : event->commitString())
    {
        if (Accepts(c))
            kept += c;
    }
    if (kept == event->commitString())
    {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}
