/*
 * Adds labelled rows to a grid one by one, moving a row counter down, and threads each new
 * focusable control onto one running tab chain. Chain links every control after the one chained
 * before it, so Tab follows the order of the AddRow calls and then the ContinueTabOrder list.
 * AddLine and AddText create their field and then go through AddRow. The static helpers derive an
 * accessible name from a label and read a text box's content exactly as stored.
 */
#include "common/ui/FormRows.h"

#include <QAbstractScrollArea>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace
{
bool IsTabStop(const QWidget* w)
{
    // A widget with a focus proxy hands its focus on, so it is not counted; TabStops then looks
    // among its descendants.
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

// The controls Tab visits in a widget: the widget itself, or the boxes it is made of.
QList<QWidget*> TabStops(QWidget* widget)
{
    if (!widget)
        return {};
    if (IsTabStop(widget))
        return {widget};
    QList<QWidget*> stops;
    // findChildren searches the whole subtree, so stops inside nested containers are found too, in
    // the order findChildren returns them.
    for (QWidget* w : widget->findChildren<QWidget*>())
        if (IsTabStop(w))
            stops << w;
    return stops;
}
} // namespace

CFormRows::CFormRows(QWidget* form, QGridLayout* grid, Style style)
    : m_Form(form), m_Grid(grid), m_Style(style)
{
}

QLabel* CFormRows::AddRow(const QString& label, QWidget* field, const Row& row)
{
    QWidget* target = row.focusTarget ? row.focusTarget : field;
    auto* caption = new QLabel(label, m_Form);
    caption->setBuddy(target);
    if (row.named)
        target->setAccessibleName(AccessibleName(label, m_Style.naming));
    if (!row.objectName.isEmpty())
        target->setObjectName(row.objectName);
    if (!row.help.isEmpty())
        target->setWhatsThis(row.help);

    // A label beside a box of several lines stands at its top line.
    const bool tall = qobject_cast<QAbstractScrollArea*>(field) != nullptr;
    // The label fills its column (a wrapped one wraps at the column's width); its text keeps to
    // the form's side.
    caption->setAlignment(m_Style.labelAlignment | Qt::AlignVCenter);
    m_Grid->addWidget(caption, m_Row, 0, tall ? Qt::AlignTop : Qt::AlignVCenter);
    m_Grid->addWidget(field, m_Row, 1);
    if (row.after)
        m_Grid->addWidget(row.after, m_Row, 2);
    ++m_Row;

    // The target's stops come first, then those of the field and of the column-2 widget not
    // already listed, so a focus target that lies inside the field is chained only once.
    QList<QWidget*> stops = TabStops(target);
    for (QWidget* w : TabStops(field) + TabStops(row.after))
        if (!stops.contains(w))
            stops << w;
    for (QWidget* w : stops)
        Chain(w);
    return caption;
}

QLineEdit* CFormRows::AddLine(const QString& label, const QString& objectName, const QString& help)
{
    auto* edit = new QLineEdit(m_Form);
    AddRow(label, edit, {.objectName = objectName, .help = help});
    return edit;
}

QPlainTextEdit* CFormRows::AddText(const QString& label, const QString& objectName,
                                   const QString& help, int lines)
{
    auto* edit = new QPlainTextEdit(m_Form);
    // Without this, Tab would type a tab character instead of moving on like a line edit.
    edit->setTabChangesFocus(true);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    const QFontMetrics fm(edit->font());
    // Space for the lines plus both frame edges, both document margins and 2 spare pixels; with
    // line spacing 16, 3 lines, frame 1 and margin 4: 48 + 2 + 8 + 2 = 60.
    edit->setFixedHeight(fm.lineSpacing() * lines + 2 * edit->frameWidth() +
                         int(edit->document()->documentMargin() * 2) + 2);
    AddRow(label, edit, {.objectName = objectName, .help = help});
    return edit;
}

void CFormRows::ContinueTabOrder(const QList<QWidget*>& after)
{
    for (QWidget* w : after)
        Chain(w);
}

void CFormRows::Chain(QWidget* next)
{
    // The first control has no predecessor; it only becomes the anchor for the next one.
    if (m_LastStop)
        QWidget::setTabOrder(m_LastStop, next);
    m_LastStop = next;
}

QString CFormRows::AccessibleName(const QString& label, Naming naming)
{
    switch (naming)
    {
    case Naming::Label:
        return label;
    case Naming::Simplified:
        return label.simplified();
    case Naming::Plain:
        break;
    }
    // Plain removes every "&", "*" and ":" in the label, not only a mnemonic, then simplifies:
    // "&Delay (s):" gives "Delay (s)".
    QString plain = label;
    plain.remove(u'&').remove(u'*').remove(u':');
    return plain.simplified();
}

QString CFormRows::TextOf(const QPlainTextEdit* edit)
{
    // toPlainText() would turn non-breaking spaces into blanks; keep every character.
    QString text = edit->document()->toRawText();
    // The raw text keeps the document's paragraph and line separator characters; both become "\n",
    // so only that character marks a break.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}
