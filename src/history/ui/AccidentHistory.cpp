/*
 * Edits one recorded accident: nine numeric boxes (four losses, the people exposed and four loss
 * factors) in a Loss/Factor grid beside a read-only accident name. The caller sets the public
 * members before exec(). Start, run by the base dialog on first show, shows the name and, for an
 * edit, loads the record with m_RecordId into the boxes. OnSave checks every box against its
 * Boxes() entry and reads the five counts and four factors into one record. It then updates or
 * adds that record through the store and accepts only on success. Box index i always pairs with
 * Boxes()[i], so the two must keep the same order.
 */
#include "history/ui/AccidentHistory.h"

#include "common/NumberText.h"
#include "common/Prompter.h"
#include "common/ui/FormButtonBox.h"
#include "common/ui/ImageButton.h"
#include "forms/ui/NumericEditBox.h"
#include "history/HistoryDatabase.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace
{
// Builds the shared "proper value" message, with the field name in quotes inside the text.
QString Proper(const QString& field)
{
    return QStringLiteral("Please enter a proper value for the \"%1\" field").arg(field);
}

// The boxes in check order, with their messages as the analysts know them.
const std::array<CLossBox, CAccidentHistory::BoxCount>& Boxes()
{
    // Built on the first call and shared by every dialog afterwards. Entry i describes box i:
    // first its label, which becomes the row label and the accessible name, then the messages
    // passed to the checks and reads in OnSave. Only the first five entries, the counts, set the
    // last member to true; the four factors leave it at its default.
    static const std::array<CLossBox, CAccidentHistory::BoxCount> boxes = {{
        {QStringLiteral("Commercial loss"), Proper("Commercial Loss"), Proper("Commercial Loss"),
         QStringLiteral("The \"Commercial Loss\" field cannot take negative values"), true},
        {QStringLiteral("Environmental  loss"), Proper("Environmental Loss"),
         Proper("Environmental Loss"),
         QStringLiteral("The field \"Environmental Loss\" cannot take negative values"), true},
        {QStringLiteral("Loss due to injuries"), Proper("Loss due to injuries") + ".",
         Proper("Loss due to injuries"),
         QStringLiteral("The field \"Loss due to injuries\" cannot take negative values"), true},
        {QStringLiteral("Other fatalities"), Proper("Other costs"), Proper("Other costs"),
         QStringLiteral("The \"Other costs\" field cannot take negative values"), true},
        {QStringLiteral("People Exposed"), Proper("Person exposed"), Proper("Persons exposed"),
         QStringLiteral("The \"Persons exposed\" field cannot take negative values"), true},
        {QStringLiteral("Commercial loss factor"), Proper("Commercial Loss factor"),
         Proper("Commercial loss factor"),
         QStringLiteral("The \"Commercial loss factor\" field cannot take negative values")},
        {QStringLiteral("Environmental  loss factor"), Proper("Environmental loss factor"),
         Proper("Environmental loss factor"),
         QStringLiteral("The \"Environmental loss factor\" field cannot take negative values")},
        {QStringLiteral("Loss due to injuries factor"), Proper("Loss due to injuries"),
         Proper("Loss due to injuries"),
         QStringLiteral("The field \"Loss due to injuries\" cannot take negative values")},
        {QStringLiteral("Other fatalities factor"), Proper("Other costs"), Proper("Other costs"),
         QStringLiteral("The field \"Other costs\" cannot take negative values")},
    }};
    return boxes;
}

// Where each box sits: (row, column) in the Loss/Factor grid, in check order.
constexpr int Commercial = 0, Environmental = 1, Injuries = 2, Other = 3, Exposed = 4;
// Maps a loss row to the index of its factor box, which comes after the five count boxes:
// Commercial 0 gives 5 and Other 3 gives 8. Exposed has no factor, and 4 + 5 = 9 would be past the
// last box.
constexpr int FactorOf(int loss)
{
    return loss + 5;
}
} // namespace

CAccidentHistory::CAccidentHistory(CHistoryDatabase& store, QWidget* parent)
    : CHistoryDialog(QStringLiteral("accidentHistoryDlg"),
                     QStringLiteral("Toravin Model Vozezur - Accident History"), parent),
      m_Store(store), m_Name(new QLineEdit(this))
{
    m_Name->setObjectName(QStringLiteral("accidentName"));
    m_Name->setReadOnly(true);
    // Same index order as Boxes(), so objectNames[i] and Boxes()[i] describe the same box.
    static const char* objectNames[BoxCount] = {
        "commercialLoss",      "environmentalLoss", "injuriesLoss",
        "otherLoss",           "peopleExposed",     "commercialLossFactor",
        "environmentalFactor", "injuriesFactor",    "otherFactor"};
    for (int i = 0; i < BoxCount; ++i)
    {
        // Each box is a child of the dialog, which owns and deletes it.
        m_Boxes[size_t(i)] = new CNumericEditBox(this);
        m_Boxes[size_t(i)]->setObjectName(QString::fromLatin1(objectNames[i]));
        m_Boxes[size_t(i)]->setAccessibleName(Boxes()[size_t(i)].label);
    }
    // Only the four money losses and the people exposed get What's This text, which F1 shows
    // through the base dialog; the factor boxes have none.
    for (int i : {Commercial, Environmental, Injuries, Other})
        Box(i)->setWhatsThis(QStringLiteral("The loss of this kind caused by the accident, in "
                                            "dollars, as a whole number."));
    Box(Exposed)->setWhatsThis(QStringLiteral("The number of people exposed to the accident."));

    auto* nameLabel = new QLabel(QStringLiteral("Accident &Name"), this);
    // The buddy lets Alt+N move focus to the read-only name.
    nameLabel->setBuddy(m_Name);
    m_Name->setAccessibleName(QStringLiteral("Accident Name"));

    auto* group = new QGroupBox(QStringLiteral("Accident Details"), this);
    auto* grid = new QGridLayout(group);
    // Row 0 holds only the two column headings; the data rows start at 1.
    grid->addWidget(new QLabel(QStringLiteral("Loss"), group), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Factor"), group), 0, 2, Qt::AlignHCenter);
    // Grid row loss+1 holds the label in column 0, the loss box in column 1 and, except for
    // Exposed, its factor in column 2. Exposed's factor cell stays empty.
    for (int loss = Commercial; loss <= Exposed; ++loss)
    {
        auto* label = new QLabel(Boxes()[size_t(loss)].label, group);
        label->setBuddy(Box(loss));
        grid->addWidget(label, loss + 1, 0);
        grid->addWidget(Box(loss), loss + 1, 1);
        if (loss != Exposed)
            grid->addWidget(Box(FactorOf(loss)), loss + 1, 2);
    }
    // Tab order follows the rows: each loss, then its factor.
    QWidget* previous = m_Name;
    // The resulting chain is name, commercial loss, commercial factor, environmental loss,
    // environmental factor, and so on to other factor, then people exposed, then the Save button.
    for (int loss = Commercial; loss <= Exposed; ++loss)
    {
        QWidget::setTabOrder(previous, Box(loss));
        previous = Box(loss);
        if (loss != Exposed)
        {
            QWidget::setTabOrder(previous, Box(FactorOf(loss)));
            previous = Box(FactorOf(loss));
        }
    }

    // Save and Help are wired to the two slots here, and the returned Save button closes the tab
    // chain below.
    auto* buttons = AddFormButtons(this, QStringLiteral("Saves the recorded accident."),
                                   &CAccidentHistory::OnSave, &CAccidentHistory::OnHelp);
    QWidget::setTabOrder(previous, buttons->Save());

    auto* top = new QHBoxLayout;
    top->addWidget(nameLabel);
    top->addWidget(m_Name, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // Width set to 440, height just what the layout asks for.
    resize(440, sizeHint().height());
}

void CAccidentHistory::Start()
{
    // The caller's name is shown first, so an add, or an edit whose record cannot be read, still
    // displays it.
    m_Name->setText(m_AccidentName);
    CPrompter::Status(
        QStringLiteral("Opens the Accident history window to enter the details ............."));
    if (!m_IsEdit)
        return;
    CAccidentHistoryDetailsInfoList rows;
    // A failed read or an empty result leaves every box blank and keeps the add-time status line.
    if (!m_Store.GetAccidentHistory(rows, m_RecordId) || rows.isEmpty())
        return;
    // When the store returns several rows, only the first is used.
    const CAccidentHistoryDetailsInfo& r = rows.first();
    m_Name->setText(r.Name);
    // The order matches boxes 0 to 4: three losses, the other loss, then the people exposed.
    const int counts[] = {r.Fatality_1, r.Fatality_2, r.Fatality_3, r.Other_Fatality,
                          r.Person_Exposed};
    for (int i = Commercial; i <= Exposed; ++i)
        Box(i)->setText(QString::number(counts[i]));
    const float factors[] = {r.Weight_1, r.Weight_2, r.Weight_3, r.OtherFatalityWeight};
    for (int i = Commercial; i <= Other; ++i)
        Box(FactorOf(i))->setText(FormatFixed(double(factors[i]), 6));
    CPrompter::Status(QStringLiteral("Edit the Accident Master window details ............."));
}

void CAccidentHistory::OnSave()
{
    // First pass: the boxes are checked in index order and the first failure ends the save, so
    // later boxes go unchecked and nothing is stored.
    for (int i = 0; i < BoxCount; ++i)
    {
        if (!CheckLossBox(Box(i)->text(), Boxes()[size_t(i)]))
            return;
    }
    CAccidentHistoryDetailsInfo record;
    // The pointers let one loop fill each record field from the box with the same index.
    int* counts[] = {&record.Fatality_1, &record.Fatality_2, &record.Fatality_3,
                     &record.Other_Fatality, &record.Person_Exposed};
    for (int i = Commercial; i <= Exposed; ++i)
    {
        // A failed read leaves the record unsaved and the dialog open.
        if (!ReadLossCount(Box(i)->text(), Boxes()[size_t(i)], *counts[i]))
            return;
    }
    float* factors[] = {&record.Weight_1, &record.Weight_2, &record.Weight_3,
                        &record.OtherFatalityWeight};
    for (int i = Commercial; i <= Other; ++i)
    {
        if (!ReadLossFactor(Box(FactorOf(i))->text(), Boxes()[size_t(FactorOf(i))], *factors[i]))
            return;
    }
    // The name box is read-only, so this is the name that Start displayed.
    record.Name = m_Name->text();
    record.Accident_ID = m_AccidentId;
    // An edit overwrites the record with m_RecordId; an add creates one under m_AccidentId.
    if (m_IsEdit)
    {
        if (!m_Store.UpdateAccidentHistory(record, m_RecordId))
        {
            CPrompter::Message(QStringLiteral("Cannot update record. Please check the input data"));
            return;
        }
        // Only an edit shows a success message box; both paths then set the status line and close
        // with OK.
        CPrompter::Message(QStringLiteral("Accident History Details saved Successfully"));
    }
    else if (!m_Store.AddAccidentHistory(record))
    {
        // When the add fails, the message shows and the dialog stays open for correction.
        CPrompter::Message(
            QStringLiteral("Cannot save Accident History details. Please check the input data"));
        return;
    }
    CPrompter::Status(QStringLiteral("Accident History Details saved Successfully ............."));
    // Reached only after the store call succeeded, so OK tells the caller the library changed.
    accept();
}

void CAccidentHistory::OnHelp()
{
    OpenHelp(QStringLiteral("ACCIDENT HISTORY.html"),
             QStringLiteral("Display the Accident History help information ........."));
}

void CAccidentHistory::reject()
{
    // Cancel, Escape and the close button all come here; the status line is set before the base
    // closes with a rejected result.
    CPrompter::Status(QStringLiteral("Closes the Accident History Window ............."));
    CHistoryDialog::reject();
}
