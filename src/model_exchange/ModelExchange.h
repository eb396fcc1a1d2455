#pragma once

#include <QString>
#include <QStringList>

class CExchangeModel;
class CModelDatabase;

// Export and import of a system version as files, the one road for quillon export/import and
// the File menu. Messages go through CPrompter.
class CModelExchange
{
public:
    enum class Format
    {
        Json,
        Mef
    };

    // Writes the live system version sysId to path in the format. False after a message: the
    // store failed, the model cannot be carried, or the file cannot be written.
    static bool Export(CModelDatabase& store, int sysId, Format format, const QString& path);
    // The file's bytes of that system version, for callers that write elsewhere; false with
    // the reason in error.
    static bool ExportBytes(CModelDatabase& store, int sysId, Format format, QByteArray& bytes,
                            QString& error);

    enum class ImportStatus
    {
        Imported,
        Refused,      // the file is unreadable or not sound; nothing was written
        DatabaseError // the store failed; the transaction was rolled back
    };
    struct ImportResult
    {
        ImportStatus status = ImportStatus::Refused;
        QStringList faults; // one per fault, each naming its place in the file
        QString name;       // the system's name
        int sysId = 0;      // the new system version's row
        int version = 0;
    };
    // Reads and checks the whole file, then writes it in one transaction. Shows nothing itself:
    // the caller presents the faults (one line each on the command line, one box in the window).
    static ImportResult Import(CModelDatabase& store, const QString& path);
    // The same for one Open-PSA MEF model read from one or more files (CMefModelImport),
    // named name where that is not empty; the one fault names its file and line.
    static ImportResult ImportMef(CModelDatabase& store, const QStringList& files,
                                  const QString& name, double missionTime);

private:
    static void Write(CModelDatabase& store, const CExchangeModel& model, ImportResult& result);
};
