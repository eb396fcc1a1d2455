/*
 * Builds the row of Save, Cancel and Help image buttons, all children of this widget, and passes
 * each button's clicked on as the box's own signal. A form can thus connect to the box instead of
 * to the buttons. The buttons stay reachable through their getters for further setup.
 */
#include "common/ui/FormButtonBox.h"

#include "common/ui/ImageButton.h"

#include <QHBoxLayout>

CFormButtonBox::CFormButtonBox(QWidget* parent)
    : QWidget(parent),
      m_Save(CImageButton::CreateFormButton(CImageButton::SaveBitmap, tr("&Save"), this)),
      m_Cancel(CImageButton::CreateFormButton(CImageButton::CancelBitmap, tr("&Cancel"), this)),
      m_Help(CImageButton::CreateFormButton(CImageButton::HelpBitmap, tr("&Help"), this))
{
    m_Save->setObjectName(QStringLiteral("saveButton"));
    m_Cancel->setObjectName(QStringLiteral("cancelButton"));
    m_Help->setObjectName(QStringLiteral("helpButton"));
    m_Save->setDefault(true);

    auto* row = new QHBoxLayout(this);
    // Zero margins, so the buttons line up with the edges of the form's other content.
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    for (CImageButton* button : {m_Save, m_Cancel, m_Help})
        row->addWidget(button);
    // Fixes the order Save, Cancel, Help, whatever order the widgets were created or reparented
    // in.
    QWidget::setTabOrder(m_Save, m_Cancel);
    QWidget::setTabOrder(m_Cancel, m_Help);

    connect(m_Save, &QPushButton::clicked, this, &CFormButtonBox::SaveClicked);
    connect(m_Cancel, &QPushButton::clicked, this, &CFormButtonBox::CancelClicked);
    connect(m_Help, &QPushButton::clicked, this, &CFormButtonBox::HelpClicked);
}
