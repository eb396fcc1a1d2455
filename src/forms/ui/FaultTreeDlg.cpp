/*
 * Builds and checks the form for a fault tree's name and description and, when adding, the name
 * and connective of its top gate. The constructor lays out the rows through CFormRows and
 * CFaultTreeNodeDlg::AddButtons, whose Save button leads to accept. accept refuses blank fields,
 * then copies the trimmed text into m_Tree and, when adding, into m_Top, which the caller reads
 * through Tree() and TopGate() once the dialog is accepted.
 */
#include "forms/ui/FaultTreeDlg.h"

#include "common/HelpLauncher.h"
#include "common/HelpTopics.h"
#include "common/Prompter.h"
#include "common/ui/FormButtonBox.h"
#include "common/ui/FormRows.h"
#include "common/ui/ImageButton.h"
#include "forms/ui/FaultTreeNodeDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CFaultTreeDlg::CFaultTreeDlg(const CFaultTreeRows::Tree& tree, bool adding, QWidget* parent)
    : QDialog(parent), m_Tree(tree)
{
    setObjectName(QStringLiteral("faultTreeDlg"));
    setWindowTitle(adding ? QStringLiteral("Add Fault Tree") : QStringLiteral("Edit Fault Tree"));
    auto* grid = new QGridLayout;
    CFormRows rows(this, grid, {CFormRows::Naming::Plain, Qt::AlignLeft});
    m_Name = rows.AddLine(QStringLiteral("&Name* :"), QStringLiteral("nameEdit"),
                          QStringLiteral("The fault tree's name, one in the version"));
    m_Name->setText(tree.name);
    // Makes the name box as wide as 36 'x' characters in its own font, so the width follows the
    // font size.
    m_Name->setMinimumWidth(m_Name->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 36);
    m_Description =
        rows.AddText(QStringLiteral("&Description :"), QStringLiteral("descriptionEdit"),
                     QStringLiteral("The undesired event the tree explains"), 2);
    m_Description->setPlainText(tree.description);
    // m_TopName and m_Connective exist only when adding; accept tests m_TopName for null to tell
    // the two cases apart.
    if (adding)
    {
        m_TopName = rows.AddLine(QStringLiteral("&Top gate* :"), QStringLiteral("topEdit"),
                                 QStringLiteral("The name of the tree's top gate"));
        m_Connective = new QComboBox(this);
        for (const auto& [name, caption] : CFaultTreeNodeDlg::Connectives())
            if (name != QLatin1String("atleast")) // k is set on the gate's own form
                m_Connective->addItem(caption, name);
        // OR is preselected; it is in Connectives() and is not filtered out, so findData finds it.
        m_Connective->setCurrentIndex(m_Connective->findData(QStringLiteral("or")));
        rows.AddRow(QStringLiteral("&Connective :"), m_Connective,
                    {.objectName = QStringLiteral("connectiveCombo")});
    }
    CFaultTreeNodeDlg::AddButtons(*this, grid, rows);
    m_Name->setFocus();
}

void CFaultTreeDlg::accept()
{
    // refuse returns void, so "return refuse(...)" shows the warning, moves the focus to the field
    // and leaves accept without closing the dialog.
    const auto refuse = [](QWidget* field, const QString& text)
    {
        CPrompter::Message(text, CPrompter::Icon::Warning);
        field->setFocus();
    };
    if (m_Name->text().trimmed().isEmpty())
        return refuse(m_Name, QStringLiteral("The \"Name\" field cannot be blank"));
    if (m_TopName && m_TopName->text().trimmed().isEmpty())
        return refuse(m_TopName, QStringLiteral("The \"Top gate\" field cannot be blank"));
    m_Tree.name = m_Name->text().trimmed();
    m_Tree.description = CFormRows::TextOf(m_Description);
    if (m_TopName)
    {
        // m_Top is reset first, so only the name and kind typed here are set and every other node
        // field keeps its default.
        m_Top = {};
        m_Top.name = m_TopName->text().trimmed();
        m_Top.kind = m_Connective->currentData().toString();
        // The tree refers to its top gate by name, so both get the same trimmed text.
        m_Tree.top = m_Top.name;
    }
    // This is reached only when every check has passed; the dialog then closes as accepted.
    QDialog::accept();
}
