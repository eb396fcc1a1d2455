/*
 * Builds and runs the Accident Info page: one grid row per code in CStandardEvents::Codes(), each
 * with a probability pair, N and Sjk boxes and three uncertainty buttons. RefreshAccidentInfo
 * reads the current hazard's figures and distributions through CAccidentFigures into the boxes and
 * keeps that read in m_AsRead. OnSave checks every row, gathers figures and uncertainty edits, and
 * submits them as one undo step, passing m_AsRead so the editor can refuse a stale write. After a
 * successful write the figures are read again, so the next save compares against what was just
 * written.
 */
#include "forms/ui/HazardAccidentInfo.h"

#include "common/HelpTopics.h"
#include "common/NumberText.h"
#include "common/Prompter.h"
#include "forms/NumberChecks.h"
#include "forms/NumberField.h"
#include "forms/ui/ExpEditbox.h"
#include "forms/ui/NumberPairEdit.h"
#include "forms/ui/NumericEditBox.h"
#include "forms/ui/UncertaintyButton.h"
#include "model_edit/AccidentFigures.h"
#include "model_edit/ApplicationState.h"
#include "model_edit/ModelEditor.h"
#include "model_edit/ModelUndo.h"
#include "model_edit/ReadStamp.h"
#include "model_edit/StandardEvents.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// Indexed by the same row number as CStandardEvents::Codes(), so the label of row i belongs to
// code i and Codes() must not have more entries than this table.
const char* const RowLabels[] = {"Low Speed Collision",     "Medium Speed Collision",
                                 "High Speed Collision",    "Low Speed Derailment",
                                 "Medium Speed Derailment", "High Speed Derailment"};

// A figure as the page shows it: empty for zero.
QString FixedText(double value)
{
    // An unset figure shows as an empty box rather than as a formatted zero.
    return value == 0.0 ? QString() : FormatFixed(value, 2);
}
} // namespace

CHazardAccidentInfo::CHazardAccidentInfo(CApplicationState* app, QWidget* parent)
    : QWidget(parent), m_App(app), m_Save(new QPushButton(QStringLiteral("&Save"), this))
{
    setObjectName(QStringLiteral("accidentInfoView"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    const QStringList& codes = CStandardEvents::Codes();
    QWidget* last = nullptr;
    for (int i = 0; i < codes.size(); ++i)
    {
        const QString& code = codes[i];
        auto* pair = new CNumberPairEdit(code + QStringLiteral("Pair"),
                                         code + QStringLiteral(" Probability"), this);
        // The three uncertainty buttons are left empty here and filled in by the loop further
        // down.
        Row row{pair, new CNumericEditBox(this), new CNumericEditBox(this), {}};
        pair->Mantissa()->setObjectName(code + QStringLiteral(" Probability"));
        pair->Exponent()->setObjectName(code + QStringLiteral(" Probability Exp"));
        pair->SetAccessibleNames(code + QStringLiteral(" Probability"),
                                 code + QStringLiteral(" Probability Exp"));
        row.n->setObjectName(code + QStringLiteral(" N"));
        row.n->setAccessibleName(code + QStringLiteral(" N"));
        row.sjk->setObjectName(code + QStringLiteral(" Sjk"));
        row.sjk->setAccessibleName(code + QStringLiteral(" Sjk"));
        // The minimum width fits twelve characters of this sample text plus 12 pixels of padding.
        // It is the same for every row.
        const int fieldWidth = fontMetrics().horizontalAdvance(QStringLiteral("000000000.00")) + 12;
        row.n->setMinimumWidth(fieldWidth);
        row.sjk->setMinimumWidth(fieldWidth);
        // setFixedWidth also sets the minimum width, so the "Probability Exp" heading, which reads
        // this minimum width, comes out exactly as wide as the box below it.
        pair->Exponent()->setFixedWidth(
            qMax(pair->Exponent()->minimumWidth(),
                 fontMetrics().horizontalAdvance(QStringLiteral("Probability Exp")) + 4));

        auto* label = new QLabel(QString::fromLatin1(RowLabels[i]), this);
        label->setBuddy(pair->Mantissa());
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(pair, i + 1, 1);
        grid->addWidget(row.n, i + 1, 2);
        grid->addWidget(row.sjk, i + 1, 3);
        auto* uncertainties = new QHBoxLayout;
        uncertainties->setSpacing(2);
        // Each button gets a callback rather than a number, so it reads its column's current box
        // text whenever it asks, not the value at construction. N and Sjk are read through
        // ReadDecimalPrefix, the probability through the pair.
        const struct
        {
            CUncertainty::Field field;
            const char* name;
            const char* letter;
            std::function<double()> value;
        } numbers[3] = {{CUncertainty::Field::Probability, " Probability", "P",
                         [pair] { return pair->Value(); }},
                        {CUncertainty::Field::Interaction, " N", "N",
                         [n = row.n] { return ReadDecimalPrefix(n->text()); }},
                        {CUncertainty::Field::Cost, " Sjk", "S",
                         [sjk = row.sjk] { return ReadDecimalPrefix(sjk->text()); }}};
        for (int k = 0; k < 3; ++k)
        {
            row.uncertainty[k] = new CUncertaintyButton(
                numbers[k].field, code + QLatin1String(numbers[k].name), numbers[k].value, this);
            row.uncertainty[k]->SetShortCaption(QLatin1String(numbers[k].letter));
            row.uncertainty[k]->setObjectName(code + QLatin1String(numbers[k].name) +
                                              QStringLiteral(" Uncertainty"));
            uncertainties->addWidget(row.uncertainty[k]);
        }
        grid->addLayout(uncertainties, i + 1, 4);
        // Tab runs through one row as mantissa, exponent, N, Sjk, then the P, N and S buttons, and
        // then on to the next row's mantissa. last is null only for the first row.
        if (last)
            setTabOrder(last, pair->Mantissa());
        setTabOrder(pair->Mantissa(), pair->Exponent());
        setTabOrder(pair->Exponent(), row.n);
        setTabOrder(row.n, row.sjk);
        setTabOrder(row.sjk, row.uncertainty[0]);
        setTabOrder(row.uncertainty[0], row.uncertainty[1]);
        setTabOrder(row.uncertainty[1], row.uncertainty[2]);
        last = row.uncertainty[2];
        m_Rows.append(row);
    }
    // After the last row's third uncertainty button, Tab moves on to Save.
    setTabOrder(last, m_Save);

    // The headings over the pair sit exactly over its mantissa, "e" and exponent boxes.
    const CNumberPairEdit* first = m_Rows.first().probability;
    auto* headings = new QWidget(this);
    auto* strip = new QHBoxLayout(headings);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(3);
    // findChild searches recursively and takes the first QLabel under the pair. When there is
    // none, the width is 0, so the "e" heading stretches instead of being fixed.
    auto* separator = first->findChild<QLabel*>();
    const struct
    {
        const char* text;
        int width; // 0: takes the rest
    } pairHeadings[] = {{"Probability", 0},
                        {"e", separator ? separator->minimumWidth() : 0},
                        {"Probability Exp", first->Exponent()->minimumWidth()}};
    // Headings with a width are fixed and get no stretch. The one with width 0 gets stretch 1 and
    // takes whatever the pair has left, which lines it up with the mantissa.
    for (const auto& h : pairHeadings)
    {
        auto* heading = new QLabel(QString::fromLatin1(h.text), headings);
        heading->setAlignment(Qt::AlignCenter);
        if (h.width > 0)
            heading->setFixedWidth(h.width);
        strip->addWidget(heading, h.width > 0 ? 0 : 1);
    }
    grid->addWidget(headings, 0, 1);
    // Columns 2 to 4 get the headings N, Sjk and Uncertainty, picked by column - 2.
    for (int column = 2; column <= 4; ++column)
    {
        const char* texts[3] = {"N", "Sjk", "Uncertainty"};
        auto* heading = new QLabel(QLatin1String(texts[column - 2]), this);
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, column);
    }
    // Extra width goes twice as much to the pair as to N or to Sjk. The label and uncertainty
    // columns get none.
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);

    auto* note = new QLabel(QStringLiteral("Changes will be lost if you navigate away from this "
                                           "page without hitting the \"Save\" button"),
                            this);
    note->setObjectName(QStringLiteral("accidentInfoNote"));
    note->setWordWrap(true);
    m_Save->setObjectName(QStringLiteral("saveButton"));
    m_Save->setAccessibleName(QStringLiteral("Save"));
    m_Save->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(note, 1);
    buttons->addWidget(m_Save);

    auto* frame = new QWidget(this);
    auto* inner = new QVBoxLayout(frame);
    inner->addLayout(grid);
    inner->addSpacing(10);
    inner->addLayout(buttons);
    // The maximum width, together with the stretch below the frame, keeps the form compact and
    // pinned to the top of the page.
    frame->setMaximumWidth(900);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addStretch(1);

    connect(m_Save, &QPushButton::clicked, this, &CHazardAccidentInfo::OnSave);
}

CHazardAccidentInfo::~CHazardAccidentInfo() {}

void CHazardAccidentInfo::RefreshAccidentInfo()
{
    // Without an application state, the page shows hazard 0 with every row blank.
    m_HazardId = m_App ? m_App->m_Session.CurrentHazardId() : 0;
    // The fallback holds one row per shown row and no distributions.
    m_AsRead = m_App && m_App->m_pModelStore
                   ? CAccidentFigures(*m_App->m_pModelStore).Read(m_HazardId)
                   : CAccidentFigures::AsRead{CAccidentFigures::Rows(m_Rows.size()), {}};
    const CAccidentFigures::Rows& figures = m_AsRead.rows;
    const QList<CUncertaintyEdits::Distributions>& distributions = m_AsRead.distributions;
    for (int i = 0; i < m_Rows.size(); ++i)
    {
        // QList::value gives a default-constructed Row for an index past the rows read.
        const CAccidentFigures::Row& f = figures.value(i);
        if (f.probability == 0.0)
        {
            m_Rows[i].probability->Clear();
        }
        else
        {
            // The three-decimal text of the lists, cut at its "e".
            const QString text = FormatScientific(f.probability);
            // For a text such as 1.234e-05, the mantissa box gets 1.234 and the exponent box gets
            // -05.
            const qsizetype e = text.indexOf(QLatin1Char('e'));
            m_Rows[i].probability->SetTexts(text.left(e), text.mid(e + 1));
        }
        m_Rows[i].n->setText(FixedText(f.n));
        m_Rows[i].sjk->setText(FixedText(f.sjk));
        // All three buttons of a row load the same row's distributions, or an empty set when none
        // was read for that row.
        for (CUncertaintyButton* button : m_Rows[i].uncertainty)
            button->Load(distributions.value(i));
    }
}

// Each row is checked as probability, then N, then Sjk. A failing N or Sjk gets the focus, and
// nothing at all is written.
void CHazardAccidentInfo::OnSave()
{
    const QStringList& codes = CStandardEvents::Codes();
    CAccidentFigures::Rows figures;
    QList<CUncertaintyEdits> edits;
    for (int i = 0; i < m_Rows.size(); ++i)
    {
        const Row& row = m_Rows[i];
        const QString& code = codes[i];
        if (!row.probability->Check(CNumberField::AccidentProbability(code)))
            return;
        if (!CheckPlainNumber(row.n->text(), CPlainNumberField::AccidentInteraction(code)))
        {
            row.n->setFocus();
            return;
        }
        if (!CheckPlainNumber(row.sjk->text(), CPlainNumberField::AccidentAdjustedCost(code)))
        {
            row.sjk->setFocus();
            return;
        }
        // Sjk is narrowed to float for the figures row. Probability and N stay double.
        figures.append({row.probability->Value(), ReadDecimalPrefix(row.n->text()),
                        float(ReadDecimalPrefix(row.sjk->text()))});
        edits.append(CUncertaintyEdits());
        for (CUncertaintyButton* button : row.uncertainty)
        {
            // Each button follows the point value before adding its edit, and all three add into
            // the same row's CUncertaintyEdits.
            button->FollowPoint();
            button->AddEdit(edits.last());
        }
    }
    const int hazId = m_App ? m_App->m_Session.CurrentHazardId() : 0;
    // Without a model store, the checks still run but nothing is saved.
    if (!m_App || !m_App->m_pModelStore)
        return;
    // Figures someone else saved after this page read them are never overwritten.
    const CAccidentFiguresRequest request{.hazardId = hazId,
                                          .figures = figures,
                                          .distributions = edits,
                                          .asRead = hazId == m_HazardId ? &m_AsRead : nullptr};
    CEditResult result;
    // The submit runs inside the undo recorder, named after the hazard and scoped to it. The
    // lambda fills result by reference.
    m_App->Undo().Record(
        QStringLiteral("Edit Accident Info of %1").arg(m_App->m_Session.CurrentHazardName()),
        CRowScope::Hazard(hazId), [&] { result = m_App->Editor().Submit(request); });
    if (!result.Written())
    {
        // On a stale refusal, the stored models are shown and the user may reload. Reloading
        // discards the typed values, and either way nothing is written.
        if (result.status == CEditResult::Status::Stale)
        {
            if (m_App->m_ShowStoredModels)
                m_App->m_ShowStoredModels();
            if (CPrompter::Ask(CAccidentFigures::StaleText() + QStringLiteral("\n\n") +
                                   CReadStamp::ReloadQuestion(),
                               QStringLiteral("Changed by someone else")))
                RefreshAccidentInfo();
            return;
        }
        CPrompter::Message(
            QStringLiteral("Unable to save the Accident Details. Please check the input data."));
        return;
    }
    // The saved figures are re-read so the next save is judged against them, not against the older
    // read.
    m_AsRead = CAccidentFigures(*m_App->m_pModelStore).Read(hazId);
    const QString done = QStringLiteral("Accident Details Saved Successfully .............");
    CPrompter::Message(done);
    CPrompter::Status(done);
}

QString CHazardAccidentInfo::OnContextHelp()
{
    // This page's context help topic.
    return HelpTopics::AccidentInfo;
}
