#pragma once

#include "risk_analysis/RunResult.h"
#include "risk_analysis/Summary.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class CApplicationState;
class CDocTable;
class CEventTreeDiagram;
class CHazard;
class CLoadedVersion;
class CReadFailureWatch;
class CReportDocument;
class CSystem;
class CSystemRun;

// The risk assessment report of the open system: runs it, then writes a document with a title
// block, a footer, for every live hazard (in the run's order) its hazard log, event tree
// picture, accident rates and collective risks, and a closing summary of the grand total
// against the system's ASPL, followed by the fault trees its numbers come from. The document is
// saved under Reports/ in the data folder.
class CRiskReport
{
public:
    CRiskReport(CApplicationState& state, CSystemRun& run, CEventTreeDiagram& diagram);
    ~CRiskReport();
    CRiskReport(const CRiskReport&) = delete;
    CRiskReport& operator=(const CRiskReport&) = delete;

    // Where the document goes; empty (the default) means Reports/ with DefaultFileName.
    void SetOutputPath(const QString& path) { m_OutputPath = path; }
    // The time the file name carries; invalid (the default) means now.
    void SetTimestamp(const QDateTime& when) { m_Timestamp = when; }
    // Closes the document with "Changes since version N": what changed from the version whose
    // System row is sysId to the reported one, and what it did to the risk. 0: no such section.
    void SetChangesSince(int sysId) { m_ChangesSinceId = sysId; }
    // Whether the window's status text "Opens the Risk Assessment report for the System" is
    // shown when the document is begun (the default); a program that opens nothing says where
    // it wrote the document instead.
    void SetOpeningStatus(bool shown) { m_OpeningStatus = shown; }

    // Hooks for the main window: called right after the run (the GUI selects the system
    // version's item), after the report's status text (the GUI puts up the event tree tabs),
    // before each hazard is written (the GUI makes it the current hazard, activates and
    // repaints the diagram tab), and at the end
    // once the document is written or has failed (the GUI restores its tab and empties the
    // views); not when the system's row cannot be read, which stops the report at once.
    void SetHazardStarted(std::function<void(int hazardId, const QString& name)> hook)
    {
        m_HazardStarted = std::move(hook);
    }
    void SetReportFinished(std::function<void()> hook) { m_ReportFinished = std::move(hook); }
    void SetRunDone(std::function<void()> hook) { m_RunDone = std::move(hook); }
    void SetReportStarting(std::function<void()> hook) { m_ReportStarting = std::move(hook); }

    // The Risk Assessment Report command. True when the whole document was saved; its path is
    // then SavedPath(). A report that stops part-way saves what it wrote and says where.
    bool OnRiskAssessmentReport();

    // "<system name> v<version> <yyyy-mm-dd hh-mm-ss>.docx", with characters that cannot be
    // part of a file name replaced by "_".
    static QString DefaultFileName(const QString& systemName, int version, const QDateTime& when);

    QString SavedPath() const { return m_SavedPath; }
    // True when the last report stopped because the store could not be read in full: then no
    // document was written, and no picture after the failure.
    bool ReadFailed() const { return m_ReadFailed; }
    // The document of the last report (null before the first), for tests.
    const CReportDocument* Document() const { return m_Document.get(); }

    // Report state: hazard number j, accident number k, the ASPL text and the summary records.
    int m_HazardIndex = 0;
    int m_AccidentIndex = 0;
    QString m_AsplText;
    SummaryList m_ReportSummaryList;
    bool m_Untolerable = false; // a stored number the run could not take
    QString m_AnalystText;
    QString m_ApproverText;

    static inline const QString WordFailureText =
        QStringLiteral("Unable to initialize MS Word. Cannot create hazard logs.");

private:
    // Every hazard of the run's result, in its order, with the rows of the version it ran.
    void ReportHazards(const CLoadedVersion& loaded, const CRunResult& result);
    void WriteHazardLog(const CHazard& hazard, const QString& subsystemName,
                        const QString& functionName, const CSystem& system);
    void WriteEventTreePicture(int hazardId);
    void WriteAccidentRates(const CRunResult::Hazard& outcome, int j);
    void WriteCollectiveRisks(const CRunResult::Hazard& outcome, int j, const CSystem& system);
    void WriteSummary(const CLoadedVersion& loaded);
    void WriteChanges();
    // The section "Hazard Log": each hazard's status, owner, measures and closing.
    void WriteHazardLogSection(const CLoadedVersion& loaded, const CRunResult& result);
    void WriteLogRow(CDocTable& table, int row, const QString& t1, const QString& t2,
                     const QString& t3, bool writeMiddle);
    void WriteTableRow(CDocTable& table, int row, const QString& t1, const QString& t2,
                       const QString& t3);
    // "from fault tree T" after separator when the hazard's rate comes from a tree; else empty.
    QString RateSource(const CHazard& hazard, const QString& separator) const;
    // A table at the insertion point: double borders, rows 30 points high, the given widths.
    CDocTable& AddTable(int rows, int columns, std::initializer_list<double> widths);
    // Draws hazard j's picture for the document (or keeps why it could not) and tries its
    // file.
    void DrawPicture(const CHazard& hazard, int j);
    // Stops the report after the current step; the reason is shown once at the end.
    void Stop(const QString& reason);
    // Whether a read has failed since the report started; if so, stops it.
    bool ReadStopped();

    CApplicationState& m_State;
    CSystemRun& m_Run;
    CEventTreeDiagram& m_Diagram;
    std::unique_ptr<CReportDocument> m_Document;
    bool m_OpeningStatus = true;
    std::function<void(int, const QString&)> m_HazardStarted;
    std::function<void()> m_ReportFinished;
    std::function<void()> m_RunDone;
    std::function<void()> m_ReportStarting;
    QString m_OutputPath;
    QDateTime m_Timestamp;
    int m_ChangesSinceId = 0;
    QString m_SavedPath;
    // The picture just drawn for the current hazard.
    QImage m_Picture;
    QString m_PictureError;
    bool m_Failed = false;
    QString m_FailureText;
    bool m_PictureFileFailed = false;
    std::unique_ptr<CReadFailureWatch> m_Watch; // alive during a report
    bool m_ReadFailed = false;
};
