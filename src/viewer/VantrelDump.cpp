#include "viewer/VantrelDump.h"

#include "viewer/AccidentStatistics.h"
#include "viewer/SpreadsheetScanner.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

QString CVantrelDump::Field(const QString& text)
{
    bool plain = true;
    for (QChar c : text)
        plain = plain && c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QLatin1Char('\t');
    if (plain)
        return text;
    QString out = text;
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    out.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    out.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return out;
}

namespace
{
// The lines of one cause code, as UTF-8.
QByteArray CauseCodeBlock(const CCauseCodeInfo& record)
{
    QString out;
    const QLatin1Char tab('\t');
    out += QLatin1String("cause-code\t") + CVantrelDump::Field(record.CauseCode) + tab +
           CVantrelDump::Field(record.Description) + QLatin1Char('\n');
    for (int type = 0; type < AccidentTypeCount; ++type)
    {
        out += QLatin1String("type\t") + QString::number(type) + tab + AccidentTypeName(type) +
               tab + FormatCjk(record.Cjk[type]) + tab + FormatMoney(record.Sjk[type]) +
               QLatin1Char('\n');
        for (const CAccidentInfo& accident : AccidentBand(record, type))
        {
            if (!IsAccidentOfType(accident, type))
                continue;
            out += QLatin1String("row\t") + QString::number(type);
            const QStringList texts = AccidentRowTexts(accident);
            for (const QString& text : texts)
                out += tab + CVantrelDump::Field(text);
            out += QLatin1Char('\n');
        }
    }
    return out.toUtf8();
}

// Calls sink with one block of UTF-8 text per cause code (and one for the rest), in their
// order. The blocks are made a batch at a time on a few threads at once: the text of a large
// scan is as much work as reading the workbooks was, and would otherwise be done on one core
// while the others stand idle; a batch at a time, so that a large dump never sits in memory
// whole.
template <typename Sink> void Produce(const CSpreadsheetScanner& scanner, Sink sink)
{
    const QList<CCauseCodeInfo>& records = scanner.CauseCodes();
    constexpr qsizetype Batch = 64;
    const int threadCount = qBound(1, QThread::idealThreadCount(), 4);
    std::vector<QByteArray> blocks(size_t(std::min(Batch, records.size())));
    for (qsizetype first = 0; first < records.size(); first += Batch)
    {
        const qsizetype count = std::min(Batch, records.size() - first);
        std::atomic<qsizetype> next{0};
        const auto work = [&]
        {
            for (qsizetype i = next++; i < count; i = next++)
                blocks[size_t(i)] = CauseCodeBlock(records[first + i]);
        };
        std::vector<std::thread> threads;
        for (int k = 1; k < std::min<qsizetype>(threadCount, count); ++k)
            threads.emplace_back(work);
        work();
        for (std::thread& thread : threads)
            thread.join();
        for (qsizetype i = 0; i < count; ++i)
        {
            sink(blocks[size_t(i)]);
            blocks[size_t(i)] = QByteArray();
        }
    }
    QString out;
    const QLatin1Char tab('\t');
    for (const CRailRoadInfo& railroad : scanner.Railroads())
        out += QLatin1String("railroad\t") + CVantrelDump::Field(railroad.Name) + tab +
               (railroad.HasRb ? FormatMoney(railroad.Rb) : QString()) + QLatin1Char('\n');
    for (const CSkippedWorkbook& skipped : scanner.Skipped())
        out += QLatin1String("skipped\t") + CVantrelDump::Field(skipped.Path) + tab +
               CVantrelDump::Field(skipped.Reason) + QLatin1Char('\n');
    sink(out.toUtf8());
}
} // namespace

QString CVantrelDump::Text(const CSpreadsheetScanner& scanner)
{
    QString text;
    Produce(scanner, [&text](const QByteArray& block) { text += QString::fromUtf8(block); });
    return text;
}

bool CVantrelDump::Write(const CSpreadsheetScanner& scanner, std::FILE* stream)
{
    bool ok = true;
    Produce(scanner,
            [&](const QByteArray& block)
            {
                ok = ok && std::fwrite(block.constData(), 1, size_t(block.size()), stream) ==
                               size_t(block.size());
            });
    return std::fflush(stream) == 0 && ok;
}
