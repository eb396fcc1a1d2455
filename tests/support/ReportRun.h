#pragma once

#include "event_tree_views/EventTreeDiagram.h"
#include "model_edit/ApplicationState.h"
#include "report/DocxWriter.h"
#include "report/RiskReport.h"
#include "risk_analysis/SystemRun.h"

#include "DocxReader.h"
#include "TestDatabases.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

// Runs the risk assessment report of the open system and keeps what it wrote.
struct CReportRun
{
    CReportRun(CTestDatabases& db, const QDateTime& stamp)
        : run(db.State()), diagram(db.State()), report(db.State(), run, diagram)
    {
        report.SetTimestamp(stamp);
    }
    bool Write()
    {
        ok = report.OnRiskAssessmentReport();
        if (report.Document())
        {
            xml = CDocxWriter::DocumentXml(*report.Document());
            paragraphs = CDocxReader::Paragraphs(xml);
            tables = CDocxReader::Tables(xml);
        }
        return ok;
    }
    // The n-th table whose first cell is `first`.
    QList<QStringList> Table(const QString& first, int n = 0) const
    {
        for (const auto& table : tables)
        {
            if (!table.isEmpty() && table[0][0] == first && n-- == 0)
                return table;
        }
        return {};
    }

    CSystemRun run;
    CEventTreeDiagram diagram;
    CRiskReport report;
    bool ok = false;
    QByteArray xml;
    QStringList paragraphs;
    QList<QList<QStringList>> tables;
};

// Sets office to the LibreOffice program, or ends the test: continuous integration installs it
// (scripts/packages.sh), so missing there is a fault; elsewhere the test skips.
#define QUILLON_FIND_LIBREOFFICE(office)                                                           \
    const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));          \
    if (office.isEmpty() && qEnvironmentVariable("CI") == QLatin1String("true"))                   \
        QFAIL("libreoffice is not installed (libreoffice-writer-nogui)");                          \
    if (office.isEmpty())                                                                          \
        QSKIP("libreoffice is not installed");                                                     \
    static_assert(true)

// A saved document converted to PDF by LibreOffice in folder; the PDF's bytes, empty with the
// reason when there are none.
inline QByteArray ConvertToPdf(const QString& office, const QString& document,
                               const QString& folder, QString& reason)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(office, {QStringLiteral("-env:UserInstallation=file://") +
                               QDir(folder).filePath(QStringLiteral("profile")),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QStringLiteral("pdf"), QStringLiteral("--outdir"), folder, document});
    process.waitForFinished(180000);
    QFile file(
        QDir(folder).filePath(QFileInfo(document).completeBaseName() + QStringLiteral(".pdf")));
    if (!file.open(QIODevice::ReadOnly))
    {
        reason = QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }
    return file.readAll();
}

// How many pages a PDF holds.
inline qsizetype PdfPages(const QByteArray& pdf)
{
    return QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")));
}
