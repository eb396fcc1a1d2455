#include "forms/ui/FormGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

QLabel* CFormGrid::AddRow(const QString& label, QWidget* field, const QString& objectName,
                          const QString& help, QWidget* focusTarget)
{
    QWidget* target = focusTarget ? focusTarget : field;
    auto* caption = new QLabel(label, m_Form);
    caption->setBuddy(target);
    target->setAccessibleName(label);
    if (!objectName.isEmpty())
        target->setObjectName(objectName);
    target->setWhatsThis(help);
    const bool tall = qobject_cast<QPlainTextEdit*>(field) != nullptr;
    m_Grid->addWidget(caption, m_Row, 0,
                      tall ? Qt::AlignTop | Qt::AlignLeft : Qt::AlignVCenter | Qt::AlignLeft);
    m_Grid->addWidget(field, m_Row, 1);
    if (m_Last)
        QWidget::setTabOrder(m_Last, target);
    // A composite field keeps its own order inside; the next row follows its last control.
    m_Last = target;
    if (field != target)
    {
        const auto children = field->findChildren<QWidget*>();
        for (QWidget* w : children)
            if (w->focusPolicy() & Qt::TabFocus)
                m_Last = w;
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
    edit->setFixedHeight(fm.lineSpacing() * lines + 2 * edit->frameWidth() +
                         int(edit->document()->documentMargin() * 2) + 2);
    AddRow(label, edit, objectName, help);
    return edit;
}

QString CFormGrid::TextOf(const QPlainTextEdit* edit)
{
    return edit->toPlainText();
}
