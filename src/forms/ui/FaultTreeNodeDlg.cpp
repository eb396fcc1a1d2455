/*
 * Builds and checks the form of one fault tree node, with rows that depend on its kind. A gate
 * gets a connective and k, a basic event gets a probability with its distribution or a failure
 * rate and exposure time, and a house event gets a true or false state. The constructor fills
 * every row from the node handed in. accept calls Gather, which checks the fields, derives the
 * stored values and replaces m_Node only when everything passes. Connectives and AddButtons are
 * static so the tree form can share the same list and button row.
 */
#include "forms/ui/FaultTreeNodeDlg.h"

#include "common/HelpLauncher.h"
#include "common/HelpTopics.h"
#include "common/NumberText.h"
#include "common/Prompter.h"
#include "common/ui/FormButtonBox.h"
#include "common/ui/FormRows.h"
#include "common/ui/ImageButton.h"
#include "forms/ui/UncertaintyButton.h"
#include "model_store/Uncertainty.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace
{
// A number as typed: "1e-4", "0.25"; nothing else (no words, no trailing text).
bool ReadNumber(const QLineEdit* edit, double& value)
{
    // QLocale::c() reads a dot as the decimal point whatever the user's locale, so "0.25" and
    // "1e-4" read the same everywhere, and trailing text makes the read fail.
    bool ok = false;
    value = QLocale::c().toDouble(edit->text().trimmed(), &ok);
    // A true result always carries a finite value; infinities and NaN are refused here as well.
    return ok && std::isfinite(value);
}

QString NumberText(double value)
{
    return FormatShortestDecimal(value);
}

// Refuse returns false so Gather can fail in one statement; the dialog stays open with the focus
// on the faulty field.
bool Refuse(QWidget* field, const QString& text)
{
    CPrompter::Message(text, CPrompter::Icon::Warning);
    field->setFocus();
    return false;
}
} // namespace

// The list is built once. The first string of each pair is what the store keeps as a gate's kind,
// and the second is the combo caption; the list order is the combo order.
const QList<std::pair<QString, QString>>& CFaultTreeNodeDlg::Connectives()
{
    static const QList<std::pair<QString, QString>> connectives = {
        {QStringLiteral("and"), QStringLiteral("AND: all inputs")},
        {QStringLiteral("or"), QStringLiteral("OR: any input")},
        {QStringLiteral("atleast"), QStringLiteral("k of n: at least k inputs")},
        {QStringLiteral("not"), QStringLiteral("NOT: its one input does not happen")},
        {QStringLiteral("xor"), QStringLiteral("XOR: an odd number of inputs")},
        {QStringLiteral("nand"), QStringLiteral("NAND: not all inputs")},
        {QStringLiteral("nor"), QStringLiteral("NOR: no input")}};
    return connectives;
}

void CFaultTreeNodeDlg::AddButtons(QDialog& form, QGridLayout* grid, CFormRows& rows)
{
    auto* buttons = new CFormButtonBox(&form);
    // Save goes through accept, which the forms override to check their fields before closing.
    QObject::connect(buttons, &CFormButtonBox::SaveClicked, &form, &QDialog::accept);
    QObject::connect(buttons, &CFormButtonBox::CancelClicked, &form, &QDialog::reject);
    QObject::connect(buttons, &CFormButtonBox::HelpClicked, &form,
                     [] { CHelpLauncher::OpenTopic(HelpTopics::FaultTrees); });
    // The buttons come after the form's rows in the tab order.
    rows.ContinueTabOrder({buttons->Save(), buttons->Cancel(), buttons->Help()});
    // Column 1, the fields, takes all the extra width, while the captions keep their size.
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(&form);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

CFaultTreeNodeDlg::Kind CFaultTreeNodeDlg::KindOf(const CFaultTreeRows::Node& node)
{
    // Any other kind, including an empty or unknown one, counts as a gate.
    if (node.kind == CFaultTreeRows::Basic)
        return Kind::Basic;
    if (node.kind == CFaultTreeRows::House)
        return Kind::House;
    return Kind::Gate;
}

CFaultTreeNodeDlg::CFaultTreeNodeDlg(Kind kind, const CFaultTreeRows::Node& node, bool adding,
                                     QWidget* parent)
    : QDialog(parent), m_Kind(kind), m_Node(node)
{
    setObjectName(QStringLiteral("faultTreeNodeDlg"));
    const QString what = kind == Kind::Gate    ? QStringLiteral("Gate")
                         : kind == Kind::Basic ? QStringLiteral("Basic Event")
                                               : QStringLiteral("House Event");
    setWindowTitle((adding ? QStringLiteral("Add ") : QStringLiteral("Edit ")) + what);

    auto* grid = new QGridLayout;
    CFormRows rows(this, grid, {CFormRows::Naming::Plain, Qt::AlignLeft});
    m_Name = rows.AddLine(QStringLiteral("&Name* :"), QStringLiteral("nameEdit"),
                          QStringLiteral("The name of the %1, one in the version").arg(what));
    m_Name->setText(node.name);
    m_Name->setMinimumWidth(m_Name->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 36);
    m_Description = rows.AddText(QStringLiteral("&Description :"),
                                 QStringLiteral("descriptionEdit"),
                                 QStringLiteral("What the %1 stands for").arg(what), 2);
    m_Description->setPlainText(node.description);

    if (kind == Kind::Gate)
    {
        m_Connective = new QComboBox(this);
        for (const auto& [name, caption] : Connectives())
            m_Connective->addItem(caption, name);
        // A new gate with an empty kind starts as OR; an unknown stored kind is not found, so
        // std::max picks index 0, AND.
        m_Connective->setCurrentIndex(
            std::max(0, m_Connective->findData(node.kind.isEmpty() ? QStringLiteral("or")
                                                                   : node.kind)));
        rows.AddRow(QStringLiteral("&Connective :"), m_Connective,
                    {.objectName = QStringLiteral("connectiveCombo")});
        m_K = new QSpinBox(this);
        m_K->setRange(1, 999);
        // Gather stores min as 0 for gates that are not k-of-n, so std::max starts the spin box at
        // 1, its lowest value.
        m_K->setValue(std::max(1, node.min));
        rows.AddRow(QStringLiteral("&k (inputs needed) :"), m_K,
                    {.objectName = QStringLiteral("kSpin"),
                     .help = QStringLiteral("How many inputs must happen for a k-of-n gate")});
        // k matters only for "atleast", so the spin box is enabled only for that connective; this
        // is checked now and on each connective change.
        const auto showK = [this]
        { m_K->setEnabled(m_Connective->currentData().toString() == QLatin1String("atleast")); };
        connect(m_Connective, &QComboBox::currentIndexChanged, this, showK);
        showK();
    }
    else if (kind == Kind::Basic)
    {
        auto* givenBy = new QWidget(this);
        auto* givenLayout = new QHBoxLayout(givenBy);
        givenLayout->setContentsMargins(0, 0, 0, 0);
        m_ByProbability = new QRadioButton(QStringLiteral("&Probability"), givenBy);
        m_ByRate = new QRadioButton(QStringLiteral("Failure &rate and exposure time"), givenBy);
        m_ByProbability->setObjectName(QStringLiteral("byProbabilityRadio"));
        m_ByRate->setObjectName(QStringLiteral("byRateRadio"));
        givenLayout->addWidget(m_ByProbability);
        givenLayout->addWidget(m_ByRate);
        givenLayout->addStretch(1);
        rows.AddRow(QStringLiteral("Given by :"), givenBy, {.named = false});
        m_Probability = new QLineEdit(NumberText(node.probability), this);
        // The lambda gives the button the probability currently typed, or 0 when the text does not
        // read as a number.
        m_Uncertainty = new CUncertaintyButton(
            CUncertainty::Field::Probability, QStringLiteral("Probability"),
            [this]
            {
                double p = 0.0;
                return ReadNumber(m_Probability, p) ? p : 0.0;
            },
            this);
        m_Uncertainty->Load(node.distribution);
        rows.AddRow(QStringLiteral("Probabilit&y :"), m_Probability,
                    {.after = m_Uncertainty,
                     .objectName = QStringLiteral("probabilityEdit"),
                     .help = QStringLiteral("The probability that the event happens, 0 to 1")});
        // A stored rate means the node was given by rate; otherwise the rate and exposure boxes
        // start empty.
        m_Rate = new QLineEdit(node.rate ? NumberText(*node.rate) : QString(), this);
        rows.AddRow(QStringLiteral("Failure ra&te (per hour) :"), m_Rate,
                    {.objectName = QStringLiteral("rateEdit"),
                     .help = QStringLiteral("Failures per hour; p = 1 - exp(-rate x time)")});
        m_Exposure = new QLineEdit(node.rate ? NumberText(node.exposure) : QString(), this);
        rows.AddRow(QStringLiteral("E&xposure time (hours) :"), m_Exposure,
                    {.objectName = QStringLiteral("exposureEdit"),
                     .help = QStringLiteral("The time the event is exposed to failure")});
        (node.rate ? m_ByRate : m_ByProbability)->setChecked(true);
        // Radio buttons sharing a parent are exclusive, so watching m_ByProbability alone catches
        // a switch in either direction.
        connect(m_ByProbability, &QRadioButton::toggled, this, [this] { ShowGivenBy(); });
        // Called once by hand, because the initial check was set before the connection existed.
        ShowGivenBy();
    }
    else
    {
        m_State = new QComboBox(this);
        m_State->addItem(QStringLiteral("True: the event happens"), true);
        m_State->addItem(QStringLiteral("False: the event does not happen"), false);
        // Index 0 holds true and index 1 holds false.
        m_State->setCurrentIndex(node.state ? 0 : 1);
        rows.AddRow(QStringLiteral("&State :"), m_State,
                    {.objectName = QStringLiteral("stateCombo")});
    }

    AddButtons(*this, grid, rows);
    m_Name->setFocus();
    // The name is selected so that typing replaces it.
    m_Name->selectAll();
}

void CFaultTreeNodeDlg::ShowGivenBy()
{
    // Only the boxes for the chosen way are enabled, and Gather reads only those.
    const bool byRate = m_ByRate->isChecked();
    m_Probability->setEnabled(!byRate);
    m_Uncertainty->setEnabled(!byRate);
    m_Rate->setEnabled(byRate);
    m_Exposure->setEnabled(byRate);
}

bool CFaultTreeNodeDlg::Gather()
{
    // Gather works on a copy, so m_Node changes only when every check passes; node fields that are
    // not on this form are carried over.
    CFaultTreeRows::Node node = m_Node;
    node.name = m_Name->text().trimmed();
    if (node.name.isEmpty())
        return Refuse(m_Name, QStringLiteral("The \"Name\" field cannot be blank"));
    node.description = CFormRows::TextOf(m_Description);
    if (m_Kind == Kind::Gate)
    {
        node.kind = m_Connective->currentData().toString();
        // min is stored as 0 for every connective other than k-of-n.
        node.min = node.kind == QLatin1String("atleast") ? m_K->value() : 0;
    }
    else if (m_Kind == Kind::Basic)
    {
        node.kind = CFaultTreeRows::Basic;
        if (m_ByRate->isChecked())
        {
            double rate = 0.0;
            double exposure = 0.0;
            if (!ReadNumber(m_Rate, rate) || rate < 0.0)
                return Refuse(m_Rate, QStringLiteral("Please enter the failure rate as a number "
                                                     "of at least 0, such as 2e-6."));
            if (!ReadNumber(m_Exposure, exposure) || exposure <= 0.0)
                return Refuse(m_Exposure, QStringLiteral("Please enter the exposure time as a "
                                                         "number of hours above 0, such as "
                                                         "8760."));
            node.rate = rate;
            node.exposure = exposure;
            // p = 1 - exp(-rate x time), computed as -expm1 to keep precision when the product is
            // small. Example: 2e-6 per hour over 8760 hours gives a product of 0.01752 and p of
            // about 0.01737.
            node.probability = -std::expm1(-rate * exposure);
            // A probability derived from a rate carries no distribution.
            node.distribution.reset();
        }
        else
        {
            double p = 0.0;
            // The range is 0 to 1 inclusive; "1.5" or "abc" is refused.
            if (!ReadNumber(m_Probability, p) || p < 0.0 || p > 1.0)
                return Refuse(m_Probability,
                              QStringLiteral("Please enter the probability as a number from 0 "
                                             "to 1, such as 1e-4."));
            m_Uncertainty->FollowPoint();
            node.probability = p;
            // Dropping the rate makes the node count as given by probability when it is next
            // shown, since the constructor tests rate.
            node.rate.reset();
            node.exposure = 0.0;
            node.distribution = m_Uncertainty->Distribution();
        }
    }
    else
    {
        node.kind = CFaultTreeRows::House;
        // Each entry's data holds the bool it stands for.
        node.state = m_State->currentData().toBool();
    }
    // m_Node is replaced only here; Node() returns it.
    m_Node = node;
    return true;
}

void CFaultTreeNodeDlg::accept()
{
    // When Gather fails it has already warned and focused the field, and the dialog stays open.
    if (Gather())
        QDialog::accept();
}
