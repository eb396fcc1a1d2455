/*
 * Runs the system analysis and writes its results as a .docx risk assessment report. The report
 * holds a title page, then for each hazard a hazard log table, its event tree picture, accident
 * rates and collective risks, then a summary with a tolerability verdict and the fault tree,
 * hazard log, uncertainty and, on request, change sections. OnRiskAssessmentReport drives these
 * steps in that order through one CReportDocument. The hazard pass fills m_ReportSummaryList and
 * m_Untolerable, and WriteSummary reads them, so the summary must come after it. Stop keeps the
 * first failure reason, and later steps are skipped once it is set.
 */
#include "report/RiskReport.h"

#include "common/DataPaths.h"
#include "common/NumberText.h"
#include "common/PaletteImage.h"
#include "common/Prompter.h"
#include "event_tree_views/EventTreeDiagram.h"
#include "model_edit/ApplicationState.h"
#include "model_edit/ChangeAuthors.h"
#include "model_edit/HazardLog.h"
#include "model_edit/VersionDiff.h"
#include "model_store/ModelDatabase.h"
#include "model_store/ReadFailureWatch.h"
#include "report/ChangeReportSection.h"
#include "report/DocxWriter.h"
#include "report/FaultTreeReportSection.h"
#include "report/HazardLogReportSection.h"
#include "report/ReportDocument.h"
#include "report/UncertaintyReportSection.h"
#include "risk_analysis/LoadedVersion.h"
#include "risk_analysis/SystemRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>

namespace
{
const QString ReadStoppedText = QStringLiteral("The Risk Assessment Report was stopped and no "
                                               "document was written");

using Align = CDocParagraph::Alignment;
using VAlign = CDocTable::VerticalAlignment;

QString Number(int value)
{
    return QString::number(value);
}
} // namespace

CRiskReport::CRiskReport(CApplicationState& state, CSystemRun& run, CEventTreeDiagram& diagram)
    : m_State(state), m_Run(run), m_Diagram(diagram)
{
}

CRiskReport::~CRiskReport() = default;

QString CRiskReport::DefaultFileName(const QString& systemName, int version, const QDateTime& when)
{
    // A system name is free text: keep it from naming another folder or an invalid file.
    QString name = systemName;
    for (QChar& c : name)
    {
        // Example: "A/B" becomes "A_B", and ".x" becomes "_x".
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    if (name.startsWith(QLatin1Char('.')))
        name[0] = QLatin1Char('_');
    // Suffix example: version 3 gives " v3 ", the 19-character timestamp and ".docx", 28 UTF-8
    // bytes in all.
    const QString suffix =
        QStringLiteral(" v%1 %2.docx")
            .arg(Number(version), when.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")));
    constexpr qsizetype MaxFileNameBytes = 255; // what the file systems allow
    if ((name + suffix).toUtf8().size() <= MaxFileNameBytes)
        return name + suffix;
    // Too long: the name is cut at a whole character and marked with a digest of the full name,
    // so that two long names alike at the start still get files of their own.
    const QString tag =
        QLatin1Char('~') +
        QString::fromLatin1(QCryptographicHash::hash(systemName.toUtf8(), QCryptographicHash::Sha1)
                                .toHex()
                                .left(10));
    // The digest is taken from the name as given, before replacement, so names that differ only in
    // replaced characters still get different tags. The tag is '~' plus 10 hex digits, 11 bytes,
    // so with version 3 the name keeps at most 255 - 11 - 28 = 216 bytes.
    const qsizetype budget = MaxFileNameBytes - (tag + suffix).toUtf8().size();
    qsizetype bytes = 0;
    qsizetype keep = 0;
    for (qsizetype i = 0; i < name.size();)
    {
        const char16_t c = name[i].unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < name.size() &&
                          QChar::isLowSurrogate(name[i + 1].unicode());
        // UTF-8 lengths: 1 byte below U+0080, 2 below U+0800, 3 for the rest of the BMP including
        // a lone surrogate, and 4 for a surrogate pair. A pair is kept or dropped whole.
        const int length = pair ? 4 : (c < 0x80 ? 1 : (c < 0x800 ? 2 : 3));
        // The loop stops at the first character that would exceed the budget, so keep ends the
        // longest whole-character prefix that fits.
        if (bytes + length > budget)
            break;
        bytes += length;
        i += pair ? 2 : 1;
        keep = i;
    }
    return name.left(keep) + tag + suffix;
}

void CRiskReport::Stop(const QString& reason)
{
    // Only the first reason is kept; a later failure cannot replace the one the user is shown.
    if (m_Failed)
        return;
    m_Failed = true;
    m_FailureText = reason;
}

bool CRiskReport::ReadStopped()
{
    // m_Watch exists only during OnRiskAssessmentReport, so outside it this returns the latched
    // m_ReadFailed. The empty reason is not shown, because a read failure shows ReadStoppedText
    // instead.
    if (!m_ReadFailed && m_Watch && m_Watch->Failed())
    {
        m_ReadFailed = true;
        Stop(QString());
    }
    return m_ReadFailed;
}

bool CRiskReport::OnRiskAssessmentReport()
{
    // Every per-report field is reset, so one object can write several reports in turn.
    m_Failed = false;
    m_FailureText.clear();
    m_SavedPath.clear();
    m_PictureFileFailed = false;
    m_ReadFailed = false;
    CModelDatabase& store = *m_State.m_pModelStore;
    m_Watch = std::make_unique<CReadFailureWatch>(store);
    // The scope guard drops the watch on every return from here on, early returns included.
    const auto done = qScopeGuard([this] { m_Watch.reset(); });
    m_Run.RunSystem();
    if (m_Run.ReadFailed())
    {
        // The run has said why; a report of part of a system must not exist at all.
        m_ReadFailed = true;
        return false;
    }
    if (m_RunDone)
        m_RunDone();
    if (m_OpeningStatus)
        CPrompter::Status(QStringLiteral("Opens the Risk Assessment report for the System......."));
    m_AnalystText.clear();
    m_ApproverText.clear();
    if (m_ReportStarting)
        m_ReportStarting();

    // The report writes what the run worked out, of the version the run read.
    const CLoadedVersion& loaded = m_Run.Version();
    const CRunResult& result = m_Run.Result();
    int version = 0;
    QString systemName;
    m_HazardIndex = 0;
    m_AccidentIndex = 0;
    // Without a found version the report still runs with version 0 and an empty system name, so
    // the default file name starts with " v0 ".
    if (loaded.Found())
    {
        const CSystem& system = loaded.System();
        m_AsplText = FormatScientific(system.Sys_TIR);
        m_AnalystText = system.Sys_Analyst;
        m_ApproverText = system.Sys_Approvedby;
        version = system.Version;
        systemName = system.Sys_Name;
    }

    // Text measures and pictures need the GUI side of Qt; without it no document can be made.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    {
        CPrompter::Message(WordFailureText, CPrompter::Icon::Plain, QString());
        return false;
    }

    // Where the document goes must exist before anything is written.
    const QDateTime when = m_Timestamp.isValid() ? m_Timestamp : QDateTime::currentDateTime();
    QString path = m_OutputPath;
    if (path.isEmpty())
    {
        const QString folder = CDataPaths::ReportsDir();
        QString error;
        if (!CDataPaths::MakeFolder(folder, &error))
        {
            CPrompter::Message(QStringLiteral("Unable to save the Risk Assessment Report.\n") +
                                   error,
                               CPrompter::Icon::Warning);
            if (m_ReportFinished)
                m_ReportFinished();
            return false;
        }
        path = QFileInfo(QDir(folder).filePath(DefaultFileName(systemName, version, when)))
                   .absoluteFilePath();
    }

    // Each report gets a fresh document, which replaces any left from the previous report.
    m_Document = std::make_unique<CReportDocument>();
    CReportDocument& doc = *m_Document;

    doc.SetAlignment(Align::Center);
    doc.SetFont(QStringLiteral("Arial"), 15);
    doc.SetBold(true);
    // The trailing '\r' plus TypeParagraphs(2) leaves two empty paragraphs between the title and
    // the version line.
    doc.TypeText(QStringLiteral("RISK ASSESSMENT REPORT\r"));
    doc.TypeParagraphs(2);
    doc.SetAlignment(Align::Center);
    doc.SetFont(QStringLiteral("Arial"), 13);
    doc.SetBold(true);
    doc.TypeText(QStringLiteral("VERSION: %1").arg(version));
    doc.TypeParagraphs(4);

    doc.SetPrintLayout(true);
    // Footer: the date field, two tabs, "PAGE # " and the page field, in that order.
    doc.AppendFooterField(CReportDocument::FooterField::Date);
    doc.AppendFooterText(QStringLiteral("\t\t"));
    doc.AppendFooterText(QStringLiteral("PAGE # "));
    doc.AppendFooterField(CReportDocument::FooterField::Page);

    // These are cleared before the hazard pass because WriteCollectiveRisks appends an entry for
    // each hazard and may set m_Untolerable.
    m_ReportSummaryList.clear();
    m_Untolerable = false;
    ReportHazards(loaded, result);
    // Each later section runs only while nothing has stopped. The uncertainty section returns no
    // result, so it cannot stop the report.
    if (!m_Failed)
        WriteSummary(loaded);
    if (!m_Failed)
    {
        QString treeError;
        if (!CFaultTreeReportSection::Write(doc, loaded, &treeError))
            Stop(treeError);
    }
    if (!m_Failed)
        WriteHazardLogSection(loaded, result);
    if (!m_Failed)
        CUncertaintyReportSection::Write(doc, store, m_State.m_Session.OpenSystemId());
    if (!m_Failed && m_ChangesSinceId)
        WriteChanges();

    // A report that had to stop still keeps what was written up to that point, unless the
    // store failed to give all of it: then what was written may be wrong, and is dropped.
    QString error;
    // Because ReadStopped is checked first, Save is never called after a store read failure.
    // m_SavedPath is set only when nothing stopped and the save worked, so the function returns
    // true only in that case.
    const bool saved = !ReadStopped() && CDocxWriter::Save(doc, path, &error);
    if (m_ReadFailed)
    {
        m_Watch->ShowDamaged(ReadStoppedText);
    }
    else if (m_Failed)
    {
        CPrompter::Message(
            QStringLiteral("The Risk Assessment Report stopped: ") + m_FailureText +
                (saved ? QStringLiteral("\nWhat was written so far is saved as %1").arg(path)
                       : QStringLiteral("\nNothing could be saved: ") + error),
            CPrompter::Icon::Warning);
    }
    else if (saved)
    {
        m_SavedPath = path;
    }
    else
    {
        CPrompter::Message(QStringLiteral("Unable to save the Risk Assessment Report.\n") + error,
                           CPrompter::Icon::Warning);
    }
    // The diagram is cleared on every path that gets this far, whether or not the document was
    // saved.
    m_Diagram.Clear();
    if (m_ReportFinished)
        m_ReportFinished();
    return !m_SavedPath.isEmpty();
}

void CRiskReport::ReportHazards(const CLoadedVersion& loaded, const CRunResult& result)
{
    const QList<CLoadedVersion::Part>& parts = loaded.Parts();
    // result.hazards and loaded.Hazards() are walked with the same index h, so the run's outcomes
    // must follow the loaded version's hazard order.
    for (size_t h = 0; h < result.hazards.size(); ++h)
    {
        // This check runs at the top of each hazard, so a stop or read failure during the previous
        // hazard ends the pass before more is written.
        if (m_Failed || ReadStopped())
            return;
        const CRunResult::Hazard& outcome = result.hazards[h];
        const CHazard& hazard = outcome.hazard;
        // The log names the hazard's subsystem and function: a subsystem's hazards its own
        // name, a function's its name and its parent's when that is a subsystem.
        QString subsystemName;
        QString functionName;
        const int owner = loaded.Hazards()[qsizetype(h)].owner;
        // Trace: a function F whose parent is subsystem S gives subsystem S and function F. A
        // function whose parent is another function gives only F. A negative owner leaves both
        // names empty.
        if (owner >= 0)
        {
            const CLoadedVersion::Part& part = parts[owner];
            if (part.row.Type == SystemType::Subsystem)
            {
                subsystemName = part.row.Sys_Name;
            }
            else
            {
                functionName = part.row.Sys_Name;
                if (part.parent >= 0 && parts[part.parent].row.Type == SystemType::Subsystem)
                    subsystemName = parts[part.parent].row.Sys_Name;
            }
        }
        // j numbers the hazards from 1 in report order, and the accident count restarts for each
        // hazard.
        const int j = ++m_HazardIndex;
        m_AccidentIndex = 0;
        if (m_HazardStarted)
            m_HazardStarted(hazard.Haz_ID, hazard.Haz_Name);
        // The picture is drawn before the page break and the log table, and inserted after the
        // table. A hazard whose probabilities come from the database gets no event tree.
        if (!hazard.IsProbFromDatabase)
            DrawPicture(hazard, j);
        // Every hazard but the first starts on a new page.
        if (j > 1)
        {
            m_Document->GoToEnd();
            m_Document->InsertBreak(1);
        }
        WriteHazardLog(hazard, subsystemName, functionName, loaded.System());
        if (!hazard.IsProbFromDatabase)
            WriteEventTreePicture(hazard.Haz_ID);
        // WriteEventTreePicture may have stopped the report for a missing picture; in that case
        // this hazard's rate and risk tables are not written.
        if (m_Failed)
            return;
        WriteAccidentRates(outcome, j);
        WriteCollectiveRisks(outcome, j, loaded.System());
    }
}

void CRiskReport::DrawPicture(const CHazard& hazard, int j)
{
    // The picture is drawn now, so the document never shows an older one. The document takes
    // it from memory: its file is for the picture editor, and a file that cannot be written
    // costs the report nothing.
    m_Diagram.BuildDiagram(hazard.Haz_ID, hazard.Haz_Name);
    // A read failure here has already gone through Stop, so the later Stop with m_PictureError in
    // WriteEventTreePicture is ignored.
    if (ReadStopped())
    {
        m_Picture = QImage(); // never a picture of part of a tree, nor its file
        return;
    }
    // In its palette once, for both the file and the document.
    m_Picture = m_Diagram.IsEmpty() ? QImage() : CPaletteImage::Indexed(m_Diagram.Render());
    // A null picture only records the reason here. The stop waits for WriteEventTreePicture, so
    // the hazard's log table is already in the document that is kept.
    if (m_Picture.isNull())
    {
        // The report stops where the picture goes in, as when any picture is missing.
        m_PictureError =
            QStringLiteral("Unable to draw the event tree of Hazard# %1 - %2 (hazard id %3): %4")
                .arg(Number(j), hazard.Haz_Name, Number(hazard.Haz_ID),
                     m_Diagram.IsEmpty() ? QStringLiteral("its event tree could not be read")
                                         : QStringLiteral("too little memory for the picture"));
        return;
    }
    QString error;
    // m_PictureFileFailed limits the status message to the first picture file that fails in a
    // report; later failures of the same kind pass silently.
    if (!m_Diagram.SavePicture(m_Picture, &error) && !m_PictureFileFailed)
    {
        m_PictureFileFailed = true;
        CPrompter::Status(QStringLiteral("Event tree picture not saved (%1); the report goes on "
                                         "with the pictures drawn.........")
                              .arg(error));
    }
}

CDocTable& CRiskReport::AddTable(int rows, int columns, std::initializer_list<double> widths)
{
    // Widths go to columns 1, 2, … in order. A column given no width keeps the document's even
    // share of the text width.
    CDocTable& table = *m_Document->AddTable(m_Document->InsertionPoint(), rows, columns);
    table.SetBorders(CDocTable::BorderStyle::Double, CDocTable::BorderStyle::Double);
    table.SetRowHeights(30);
    int column = 1;
    for (double width : widths)
        table.SetColumnWidth(column++, width);
    return table;
}

void CRiskReport::WriteHazardLog(const CHazard& hazard, const QString& subsystemName,
                                 const QString& functionName, const CSystem& system)
{
    CReportDocument& doc = *m_Document;
    doc.SetAlignment(Align::Left);
    doc.SetFont(QStringLiteral("Arial"), 10);
    doc.TypeText(QStringLiteral("Hazard# %1 - %2").arg(Number(m_HazardIndex), hazard.Haz_Name));
    doc.TypeParagraphs(4);
    doc.SetBold(false);

    // Column 2 rows 1 to 3 merge into one "HAZARD LOG" cell, so rows 2 and 3 pass writeMiddle
    // false and write nothing into it. Rows 4 and 5 are merged in columns 2 and 3 only after their
    // text is in.
    CDocTable& table = AddTable(7, 3, {170, 160, 170});
    table.MergeCells(1, 2, 3, 2);
    // The cells took their format from the insertion point when the table was made. The 14-point
    // document font applies only to text typed later, and the "HAZARD LOG" cell gets 14 points
    // through its own setting.
    doc.SetFont(QStringLiteral("Arial"), 14);
    doc.SetBold(false);
    table.SetCellFont(1, 2, QStringLiteral("Arial"), 14);
    table.SetCellBold(1, 2, false);

    const QString& units = system.Sys_Units;

    WriteLogRow(table, 1, QStringLiteral("SYSTEM : ") + system.Sys_Name,
                QStringLiteral("HAZARD LOG"), QStringLiteral("RISK ANALYST : ") + m_AnalystText,
                true);
    WriteLogRow(table, 2, QStringLiteral("SUB SYSTEM : ") + subsystemName, QString(),
                QStringLiteral("REVIEWED BY :(To be entered manually)"), false);
    WriteLogRow(table, 3, QStringLiteral("FUNCTION : ") + functionName, QString(),
                QStringLiteral("APPROVED BY : ") + m_ApproverText, false);
    WriteLogRow(table, 4, QStringLiteral("HAZARD NO : %1").arg(m_HazardIndex),
                QStringLiteral("HAZARD NAME : ") + hazard.Haz_Name,
                QStringLiteral("INITIAL HAZARD RATE: \n") + FormatScientific(hazard.Haz_Rate) +
                    QStringLiteral(" Per ") + units + RateSource(hazard, QStringLiteral("\n")),
                true);
    WriteLogRow(table, 5,
                QStringLiteral("HAZARD DURATION: ") + FormatScientific(hazard.Haz_Duration) +
                    QStringLiteral(" ") + units,
                QString(), QString(), true);
    WriteLogRow(
        table, 6, QStringLiteral("HAZARD DESCRIPTION : "),
        QStringLiteral("HAZARD MITIGATION MEASURES : \n (to be described by System Design "
                       "Analyst)"),
        QStringLiteral("VALIDATION(EVIDENCE OF HAZARD MITIGATION) \n (to be described by "
                       "System Design Analyst and verified by the Risk Analyst after system "
                       "design and V&V are completed)"),
        true);
    WriteLogRow(table, 7, hazard.Haz_Notes, hazard.Haz_Mitigation, hazard.Haz_Validation, true);

    table.MergeCells(4, 3, 5, 3);
    table.MergeCells(4, 2, 5, 2);
    // The page break goes into the last paragraph, below the table, so the event tree starts on a
    // new page.
    doc.GoToEnd();
    doc.InsertBreak(1);
}

void CRiskReport::WriteLogRow(CDocTable& table, int row, const QString& t1, const QString& t2,
                              const QString& t3, bool writeMiddle)
{
    table.AppendCellText(row, 1, t1);
    table.SetCellVerticalAlignment(row, 1, VAlign::Center);
    // Row 6 holds the headings of the descriptive part and is bold in all three columns; in row 1
    // the middle "HAZARD LOG" cell is bold as well. Column 1 always gets Arial 10.
    if (row == 6)
        table.SetCellBold(row, 1, true);
    table.SetCellFont(row, 1, QStringLiteral("Arial"), 10);
    if (writeMiddle)
    {
        table.AppendCellText(row, 2, t2);
        table.SetCellVerticalAlignment(row, 2, VAlign::Center);
        if (row == 1 || row == 6)
            table.SetCellBold(row, 2, true);
    }
    table.AppendCellText(row, 3, t3);
    table.SetCellVerticalAlignment(row, 3, VAlign::Center);
    if (row == 6)
        table.SetCellBold(row, 3, true);
}

QString CRiskReport::RateSource(const CHazard& hazard, const QString& separator) const
{
    // Empty when no fault tree is linked to the hazard's rate. A "\n" separator puts the tree text
    // on its own line in the log table; " " keeps it on the rate's line.
    const QString tree = m_Run.Version().LinkedTree(CUncertainty::Field::Rate, hazard.Haz_ID);
    return tree.isEmpty() ? QString() : separator + CFaultTreeReportSection::FromTree(tree);
}

void CRiskReport::WriteTableRow(CDocTable& table, int row, const QString& t1, const QString& t2,
                                const QString& t3)
{
    const QString texts[3] = {t1, t2, t3};
    for (int column = 1; column <= 3; ++column)
    {
        table.AppendCellText(row, column, texts[column - 1]);
        table.SetCellVerticalAlignment(row, column, VAlign::Center);
    }
}

void CRiskReport::WriteEventTreePicture(int hazardId)
{
    CReportDocument& doc = *m_Document;
    // The heading is typed before the picture check, so a report stopped here still ends with the
    // "Event Tree" heading.
    doc.SetAlignment(Align::Center);
    doc.SetBold(true);
    doc.SetFont(QStringLiteral("Verdana"), 15);
    doc.TypeText(QStringLiteral("Event Tree "));
    doc.TypeParagraphs(2);
    doc.GoToEnd();
    QString error;
    if (m_Picture.isNull())
    {
        Stop(m_PictureError);
        return;
    }
    const bool inserted = doc.InsertPicture(m_Picture, &error);
    // The picture is released right after use, whether or not it went into the document.
    m_Picture = QImage();
    if (!inserted)
    {
        Stop(QStringLiteral("Unable to put the event tree picture of hazard id %1 into the "
                            "document: %2")
                 .arg(Number(hazardId), error));
        return;
    }
    doc.InsertBreak(1);
}

void CRiskReport::WriteAccidentRates(const CRunResult::Hazard& outcome, int j)
{
    CReportDocument& doc = *m_Document;
    const CHazard& hazard = outcome.hazard;
    const std::vector<CAccidentRows::Accident>& accidents = outcome.rows.accidents;
    // One heading row plus one row per accident. With no accidents the table is only its heading
    // row, below the "No Accident Available" line.
    const int rows = 1 + int(accidents.size());

    doc.SetAlignment(Align::Left);
    doc.SetFont(QStringLiteral("Arial"), 15);
    doc.SetBold(true);
    doc.TypeText(QStringLiteral("Accident Rates"));
    doc.SetFont(QStringLiteral("Arial"), 10);
    doc.TypeParagraphs(2);
    doc.SetAlignment(Align::Left);
    doc.TypeText(QStringLiteral("Hazard No\t\t: %1").arg(j));
    doc.TypeParagraphs(1);
    doc.SetAlignment(Align::Left);
    doc.TypeText(QStringLiteral("Hazard Name\t\t: ") + hazard.Haz_Name);
    doc.TypeParagraphs(1);
    doc.SetAlignment(Align::Left);
    doc.TypeText(QStringLiteral("Initial Hazard Rate\t: %1 (Per Train Mile)")
                     .arg(FormatScientific(hazard.Haz_Rate)) +
                 RateSource(hazard, QStringLiteral(" ")));
    doc.TypeParagraphs(1);
    // The Yes probabilities that come from fault trees, beside their numbers.
    const CLoadedVersion& loaded = m_Run.Version();
    // j is 1-based; outside the loaded hazards no fault-tree lines are written. Deleted nodes and
    // nodes without a linked tree are skipped.
    if (j >= 1 && j <= loaded.Hazards().size())
    {
        for (const CEventTreeNode& node : loaded.Hazards()[j - 1].tree)
        {
            const QString tree =
                node.DeleteFlag == 0
                    ? loaded.LinkedTree(CUncertainty::Field::YesProbability, node.event.Event_ID)
                    : QString();
            if (tree.isEmpty())
                continue;
            doc.SetAlignment(Align::Left);
            doc.TypeText(QStringLiteral("Yes probability of %1\t: %2 %3")
                             .arg(node.event.Event_Name,
                                  FormatScientific(node.event.Event_YesProbability),
                                  CFaultTreeReportSection::FromTree(tree)));
            doc.TypeParagraphs(1);
        }
    }
    doc.TypeParagraphs(1);
    if (accidents.empty())
        doc.TypeText(QStringLiteral("No Accident Available"));
    doc.TypeParagraphs(1);

    CDocTable& table = AddTable(rows, 3, {200, 120, 120});
    table.ShadeRow(1, CDocTable::Shading::Gray25);
    table.SetHeaderRows(1);
    table.SetRowBold(1, true);
    table.SetCellAlignment(1, 1, Align::Center);
    WriteTableRow(table, 1, QStringLiteral("Accident Name"), QStringLiteral("Accident Probability"),
                  QStringLiteral("Accident Rate \n(Per Train Mile)"));

    for (const CAccidentRows::Accident& accident : accidents)
    {
        const int k = ++m_AccidentIndex;
        const int row = k + 1;
        table.SetRowBold(row, false);
        // Labels join the hazard and accident numbers: hazard 2, accident 3 gives A23, C23 and
        // AR23.
        const QString jk = Number(j) + Number(k);
        WriteTableRow(table, row, QStringLiteral("A%1 = %2").arg(jk, accident.name),
                      QStringLiteral("C%1 = %2").arg(jk, FormatScientific(accident.probability)),
                      QStringLiteral("AR%1 = %2").arg(jk, FormatScientific(accident.accidentRate)));
    }
    doc.GoToEnd();
    doc.TypeParagraphs(2);
}

void CRiskReport::WriteCollectiveRisks(const CRunResult::Hazard& outcome, int j,
                                       const CSystem& system)
{
    CReportDocument& doc = *m_Document;
    const QString& units = system.Sys_Units;
    const QString& costUnits = system.Sys_FatalityUnits;
    const CHazard& hazard = outcome.hazard;
    const std::vector<CAccidentRows::Accident>& accidents = outcome.rows.accidents;
    // A heading row, one row per accident and a total row: 2 accidents give 4 rows.
    const int rows = 1 + int(accidents.size()) + 1;

    doc.SetFont(QStringLiteral("Arial"), 15);
    doc.SetBold(true);
    doc.SetAlignment(Align::Left);
    doc.TypeText(QStringLiteral("Collective Risks "));
    doc.TypeParagraphs(2);
    doc.SetFont(QStringLiteral("Arial"), 10);
    doc.SetBold(true);

    // The position lies in the empty paragraph that TypeParagraphs just opened, at offset 0, so
    // the table goes before that paragraph. The "No Accident Available" text, when typed,
    // therefore appears below the table.
    const CReportDocument::Position position = doc.InsertionPoint();
    if (accidents.empty())
    {
        doc.TypeText(QStringLiteral("No Accident Available"));
        doc.TypeParagraphs(1);
    }
    CDocTable& table = *doc.AddTable(position, rows, 3);
    table.SetBorders(CDocTable::BorderStyle::Double, CDocTable::BorderStyle::Double);
    table.SetRowHeights(30);
    table.SetColumnWidth(1, 200);
    table.SetColumnWidth(2, 80);
    table.SetColumnWidth(3, 120);
    table.ShadeRow(1, CDocTable::Shading::Gray25);
    table.SetHeaderRows(1);
    table.SetCellAlignment(1, 1, Align::Center);
    WriteTableRow(table, 1, QStringLiteral("Accident Name"),
                  QStringLiteral("Adjusted Cost\n(") + costUnits + QStringLiteral(")"),
                  QStringLiteral("Collective Risk\n(") + costUnits + QStringLiteral("/ ") + units +
                      QStringLiteral(")"));

    m_AccidentIndex = 0;
    const double tcr = outcome.totalRisk;
    // The run has named any number it could not take; such a total is never tolerable.
    if (outcome.faulty)
        m_Untolerable = true;
    for (const CAccidentRows::Accident& accident : accidents)
    {
        const int k = ++m_AccidentIndex;
        const int row = k + 1;
        table.SetRowBold(row, false);
        const QString jk = Number(j) + Number(k);
        // Costs show two decimals: a cost of 1234.5 for hazard 1, accident 1 reads "S11 =
        // 1234.50".
        WriteTableRow(table, row, QStringLiteral("A%1 = %2").arg(jk, accident.name),
                      QStringLiteral("S%1 = ").arg(jk) + QString::asprintf("%0.2f", accident.cost),
                      QStringLiteral("CR%1 = %2").arg(jk, FormatScientific(accident.risk)));
    }
    table.SetRowBold(rows, false);
    WriteTableRow(table, rows, QStringLiteral(" "), QString(),
                  QStringLiteral("TCR%1 = %2").arg(Number(j), FormatScientific(tcr)));

    // One entry per hazard that reaches this point, in hazard order; ValueB holds the TCR and
    // ValueC the initial hazard rate.
    Summary summary;
    summary.Label = CLoadedVersion::HazardLabel(j) + QStringLiteral(" = ") + hazard.Haz_Name;
    summary.ValueB = tcr;
    summary.ValueC = hazard.Haz_Rate;
    m_ReportSummaryList.append(summary);

    doc.GoToEnd();
    doc.TypeParagraphs(2);
}

void CRiskReport::WriteChanges()
{
    CVersionDiff diff;
    // Compares version m_ChangesSinceId with the open system. This runs only when m_ChangesSinceId
    // is non-zero.
    if (!diff.Compare(m_State, m_ChangesSinceId, m_State.m_Session.OpenSystemId()))
    {
        Stop(QStringLiteral("Unable to compare with the earlier version: ") + diff.Error());
        return;
    }
    // Who changed each item, when and why: the change log of the versions since.
    CChangeAuthors authors;
    if (!authors.Read(*m_State.m_pModelStore, diff))
    {
        Stop(QStringLiteral("Unable to read the change log."));
        return;
    }
    CChangeReportSection::Write(*m_Document, diff, &authors);
}

void CRiskReport::WriteHazardLogSection(const CLoadedVersion& loaded, const CRunResult& result)
{
    // The run's own TCRj, as the summary shows them.
    QList<double> tcr;
    for (const CRunResult::Hazard& outcome : result.hazards)
        tcr.append(outcome.totalRisk);
    CHazardLog log(m_State, m_State.m_Session.OpenSystemId());
    QList<CHazardLog::Hazard> hazards;
    if (!log.Read(loaded, tcr, hazards))
    {
        Stop(QStringLiteral("Unable to read the hazard log."));
        return;
    }
    CHazardLogReportSection::Write(*m_Document, hazards);
}

void CRiskReport::WriteSummary(const CLoadedVersion& loaded)
{
    CReportDocument& doc = *m_Document;
    const QString& units = loaded.System().Sys_Units;
    const QString& costUnits = loaded.System().Sys_FatalityUnits;
    const int n = int(m_ReportSummaryList.size());
    // Nothing is written without entries, as when the run has no hazards.
    if (n == 0)
        return;

    doc.InsertBreak(1);
    doc.SetFont(QStringLiteral("Arial"), 15);
    doc.SetBold(true);
    doc.SetAlignment(Align::Left);
    doc.TypeText(QStringLiteral("Summary "));
    doc.TypeParagraphs(2);
    doc.SetFont(QStringLiteral("Arial"), 10);
    // Bold stays on, so the cells of both tables start bold. The heading rows keep it, and each
    // data cell turns it off.
    doc.SetBold(true);

    CDocTable& totals = AddTable(1 + n, 3, {200, 120, 120});
    totals.ShadeRow(1, CDocTable::Shading::Gray25);
    totals.SetHeaderRows(1);
    WriteTableRow(totals, 1, QStringLiteral("Hazard Name"),
                  QStringLiteral("Initial Hazard Rate\n( Per") + units + QStringLiteral(")"),
                  QStringLiteral("Total Collective Risk\n(") + costUnits + QStringLiteral("/") +
                      units + QStringLiteral(")"));
    double gtcr = 0.0;
    int row = 2;
    for (const Summary& summary : m_ReportSummaryList)
    {
        const QString texts[3] = {summary.Label, FormatScientific(summary.ValueC),
                                  FormatScientific(summary.ValueB)};
        for (int column = 1; column <= 3; ++column)
        {
            totals.AppendCellText(row, column, texts[column - 1]);
            totals.SetCellBold(row, column, false);
            totals.SetCellVerticalAlignment(row, column, VAlign::Center);
        }
        // GTCR is the plain sum of the TCRs: 1e-6 and 2e-6 give 3e-6.
        gtcr += summary.ValueB;
        ++row;
    }
    doc.GoToEnd();
    doc.TypeParagraphs(2);

    CDocTable& verdict = AddTable(2, 3, {120, 160, 100});
    verdict.ShadeRow(1, CDocTable::Shading::Gray25);
    verdict.SetHeaderRows(1);
    WriteTableRow(verdict, 1,
                  QStringLiteral("ASPL(Base Case Risk)\n(") + costUnits + QStringLiteral("/") +
                      units + QStringLiteral(")"),
                  QStringLiteral("Grand Total Collective Risk\n(") + costUnits +
                      QStringLiteral("/") + units + QStringLiteral(")"),
                  QStringLiteral("GTCR <= ASPL?"));
    if (loaded.Found())
    {
        const double aspl = loaded.System().Sys_TIR;
        // Written as !(gtcr <= aspl), the test answers "No" when either side is NaN, and any
        // faulty hazard (m_Untolerable) gives "No" whatever the totals. With ASPL 1e-5, GTCR 3e-6
        // and nothing faulty, the answer is "Yes". Without a found version the verdict row stays
        // empty.
        const QString texts[3] = {FormatScientific(aspl), FormatScientific(gtcr),
                                  m_Untolerable || !(gtcr <= aspl)
                                      ? QStringLiteral("No. Re-iterate")
                                      : QStringLiteral("Yes. IHR = THR.")};
        for (int column = 1; column <= 3; ++column)
        {
            verdict.AppendCellText(2, column, texts[column - 1]);
            verdict.SetCellBold(2, column, false);
            verdict.SetCellVerticalAlignment(2, column, VAlign::Center);
        }
    }
}
