/*
 * Asks for a replacement name and refuses one made only of spaces, keeping the dialog open;
 * NewName is set only when OK is accepted.
 */
#include "forms/ui/CopyItemRenameDlg.h"

#include "common/Prompter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CCopyItemRenameDlg::CCopyItemRenameDlg(const QString& name, QWidget* parent)
    : QDialog(parent), m_Name(new QLineEdit(name, this)),
      m_Ok(new QPushButton(QStringLiteral("OK"), this)),
      m_Cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("copyItemRenameDlg"));
    setWindowTitle(CPrompter::DefaultCaption);
    m_Name->setObjectName(QStringLiteral("renameEdit"));
    m_Ok->setObjectName(QStringLiteral("okButton"));
    m_Cancel->setObjectName(QStringLiteral("cancelButton"));
    m_Ok->setDefault(true);
    // With the old name selected, typing replaces it outright.
    m_Name->selectAll();
    // Wide enough for about 36 average characters.
    m_Name->setMinimumWidth(m_Name->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 36);

    auto* label = new QLabel(QStringLiteral("Rename with : "), this);
    label->setBuddy(m_Name);
    m_Name->setAccessibleName(QStringLiteral("Rename with"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_Ok);
    buttons->addWidget(m_Cancel);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_Name, 0, 1);
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    setTabOrder(m_Name, m_Ok);
    setTabOrder(m_Ok, m_Cancel);

    connect(m_Ok, &QPushButton::clicked, this, &CCopyItemRenameDlg::accept);
    connect(m_Cancel, &QPushButton::clicked, this, &CCopyItemRenameDlg::reject);
}

bool CCopyItemRenameDlg::IsBlank(const QString& name)
{
    // Only the space character counts, so a tab makes the name not blank.
    for (const QChar c : name)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

void CCopyItemRenameDlg::accept()
{
    // The dialog stays open, with focus back in the edit, until a name is given or Cancel is
    // pressed.
    if (IsBlank(m_Name->text()))
    {
        CPrompter::Message(QStringLiteral("The \"Name\" field cannot be blank"));
        m_Name->setFocus();
        return;
    }
    // Set only here, so NewName stays empty after Cancel.
    m_NewName = m_Name->text();
    QDialog::accept();
}

void CCopyItemRenameDlg::reject()
{
    CPrompter::Status(QStringLiteral("Close the Rename Dialog............"));
    QDialog::reject();
}
