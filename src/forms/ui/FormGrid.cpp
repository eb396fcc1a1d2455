/*
 * Lays out a form as a two-column grid of captions and fields, one row per call. Each focusable
 * field is recorded in m_TabOrder so SetTabOrder can chain the fields with the widgets that
 * follow. AddLine and AddText create their field and add it through AddRow. TextOf reads a text
 * box's content with its characters kept.
 */
#include "forms/ui/FormGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

QLabel* CFormGrid::AddRow(const QString& label, QWidget* field, const QString& objectName,
                          const QString& help, QWidget* focusTarget)
{
    // focusTarget lets a composite field name the child that gets the caption's shortcut, the
    // accessible name and the object name.
    QWidget* target = focusTarget ? focusTarget : field;
    auto* caption = new QLabel(label, m_Form);
    caption->setBuddy(target);
    target->setAccessibleName(label);
    if (!objectName.isEmpty())
        target->setObjectName(objectName);
    target->setWhatsThis(help);
    // Multi-line boxes get their caption at the top instead of centred.
    const bool tall = qobject_cast<QPlainTextEdit*>(field) != nullptr;
    m_Grid->addWidget(caption, m_Row, 0,
                      tall ? Qt::AlignTop | Qt::AlignLeft : Qt::AlignVCenter | Qt::AlignLeft);
    m_Grid->addWidget(field, m_Row, 1);
    m_TabOrder << target;
    // A composite field (a number pair and its unit) is tabbed through box by box.
    if (field != target)
    {
        for (QWidget* w : field->findChildren<QWidget*>())
        {
            // Skips the target, which is already listed, and any child whose focus is forwarded
            // elsewhere.
            if (w == target || w->focusProxy())
                continue;
            if (w->focusPolicy() & Qt::TabFocus)
                m_TabOrder << w;
        }
    }
    ++m_Row;
    return caption;
}

QLineEdit* CFormGrid::AddLine(const QString& label, const QString& objectName, const QString& help)
{
    auto* edit = new QLineEdit(m_Form);
    AddRow(label, edit, objectName, help);
    return edit;
}

QPlainTextEdit* CFormGrid::AddText(const QString& label, const QString& objectName,
                                   const QString& help, int lines)
{
    auto* edit = new QPlainTextEdit(m_Form);
    edit->setTabChangesFocus(true);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    const QFontMetrics fm(edit->font());
    // Sets the height for exactly the given number of lines. Example: 2 lines at 16-pixel spacing,
    // a frame of 1 and a margin of 4 give 32 + 2 + 8 + 2 = 44.
    edit->setFixedHeight(fm.lineSpacing() * lines + 2 * edit->frameWidth() +
                         int(edit->document()->documentMargin() * 2) + 2);
    AddRow(label, edit, objectName, help);
    return edit;
}

void CFormGrid::SetTabOrder(const QList<QWidget*>& after) const
{
    const QList<QWidget*> order = m_TabOrder + after;
    // Each adjacent pair is linked, so Tab leads from each widget to the next.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

QString CFormGrid::TextOf(const QPlainTextEdit* edit)
{
    // toPlainText() would turn non-breaking spaces into blanks; keep every character.
    QString text = edit->document()->toRawText();
    // The raw text keeps the document's paragraph and line separators, and both become '\n'.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}
