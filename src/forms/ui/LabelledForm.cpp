/*
 * Lays rows into a QFormLayout with right-aligned labels. AddRow makes each label its field's
 * buddy and names the field with PlainLabel, which strips "&", "*" and ":" and then collapses
 * whitespace.
 */
#include "forms/ui/LabelledForm.h"

#include <QFormLayout>
#include <QLabel>

CLabelledForm::CLabelledForm(QWidget* owner) : m_Owner(owner), m_Layout(new QFormLayout)
{
    m_Layout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_Layout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
}

QLabel* CLabelledForm::AddRow(const QString& label, QWidget* field)
{
    auto* text = new QLabel(label, m_Owner);
    text->setBuddy(field);
    field->setAccessibleName(PlainLabel(label));
    m_Layout->addRow(text, field);
    return text;
}

QString CLabelledForm::PlainLabel(const QString& label)
{
    QString plain = label;
    plain.remove(u'&').remove(u'*').remove(u':');
    return plain.simplified();
}
