/*
 * Moves one system version between the store and a file. Export runs ExportBytes, which reads the
 * version through CModelExportReader, refuses any non-finite number, and for MEF also checks that
 * the fault trees build, before handing the model to the JSON or MEF writer. Export adds only the
 * message and the whole-file write. Import and ImportMef each turn their input into a
 * CExchangeModel and pass it to the private Write, which stores it through CModelImporter and
 * fills the ImportResult.
 */
#include "model_exchange/ModelExchange.h"

#include "common/Prompter.h"
#include "common/WholeFile.h"
#include "model_exchange/ExchangeModel.h"
#include "model_exchange/JsonModelReader.h"
#include "model_exchange/JsonModelWriter.h"
#include "model_exchange/MefModelImport.h"
#include "model_exchange/MefWriter.h"
#include "model_exchange/ModelExportReader.h"
#include "model_exchange/ModelImporter.h"
#include "risk_analysis/StoredFaultTrees.h"

#include <QFile>

#include <cmath>

namespace
{
// Infinity and NaN have no text in either format.
QString NonFiniteNumber(const CExchangeModel& model)
{
    // Returns the place of the first non-finite number found. The order is the system row, then
    // the parts in order, then each hazard's rate and duration before its nodes. An empty string
    // means every checked number is finite.
    auto bad = [](double v) { return !std::isfinite(v); };
    QList<CExchangeModel::Row> rows = model.parts;
    // The system row is put in front so that the same loop checks it first, before the parts.
    rows.prepend(model.system);
    for (const CExchangeModel::Row& row : rows)
    {
        if (bad(row.aspl))
            return QStringLiteral("the ASPL of \"%1\"").arg(row.name);
    }
    for (const CExchangeModel::Hazard& hazard : model.hazards)
    {
        if (bad(hazard.rate) || bad(hazard.duration))
            return QStringLiteral("a rate or duration of hazard \"%1\"").arg(hazard.name);
        for (const CExchangeModel::Node& node : hazard.nodes)
        {
            if (bad(node.probability) || bad(node.interaction) || bad(node.cost))
                return QStringLiteral("a number of \"%1\" in hazard \"%2\"")
                    .arg(node.name, hazard.name);
        }
    }
    return QString();
}
} // namespace

bool CModelExchange::ExportBytes(CModelDatabase& store, int sysId, Format format, QByteArray& bytes,
                                 QString& error)
{
    CExchangeModel model;
    CModelExportReader reader(store);
    if (!reader.Read(sysId, model))
    {
        error = reader.Error();
        return false;
    }
    const QString nonFinite = NonFiniteNumber(model);
    if (!nonFinite.isEmpty())
    {
        error = QStringLiteral("The system cannot be exported: %1 is not a finite number.")
                    .arg(nonFinite);
        return false;
    }
    // Only MEF needs the fault trees built, and only the fault message is used here; a message
    // stops the export. JSON carries the stored rows as they are.
    if (format == Format::Mef)
    {
        QString fault;
        CStoredFaultTrees::Build(model.faultTrees, fault);
        if (!fault.isEmpty())
        {
            error = QStringLiteral("The fault trees cannot be exported: %1.").arg(fault);
            return false;
        }
    }
    bytes = format == Format::Json ? CJsonModelWriter::Write(model) : CMefWriter::Write(model);
    return true;
}

bool CModelExchange::Export(CModelDatabase& store, int sysId, Format format, const QString& path)
{
    QByteArray bytes;
    QString error;
    if (!ExportBytes(store, sysId, format, bytes, error))
    {
        CPrompter::Message(error, CPrompter::Icon::Error);
        return false;
    }
    // Written aside and renamed, so that a failed export never leaves half a file.
    QString reason;
    if (!CWholeFile::Write(path, bytes, &reason))
    {
        CPrompter::Message(QStringLiteral("Unable to write %1: %2").arg(path, reason),
                           CPrompter::Icon::Error);
        return false;
    }
    return true;
}

CModelExchange::ImportResult CModelExchange::Import(CModelDatabase& store, const QString& path)
{
    ImportResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        result.faults.append(QStringLiteral("Unable to read %1: %2").arg(path, file.errorString()));
        return result;
    }
    if (file.size() > CJsonModelReader::MaxFileSize)
    {
        result.faults.append(QStringLiteral("the file is larger than 64 MiB"));
        return result;
    }
    // Reads at most one byte past the limit, so content that grew beyond MaxFileSize after the
    // size check still reaches the reader longer than the limit.
    const QByteArray bytes = file.read(CJsonModelReader::MaxFileSize + 1);
    CExchangeModel model;
    // On a refused read the status stays Refused, its default, and nothing is written to the
    // store.
    if (!CJsonModelReader::Read(bytes, model, result.faults))
        return result;
    Write(store, model, result);
    return result;
}

CModelExchange::ImportResult CModelExchange::ImportMef(CModelDatabase& store,
                                                       const QStringList& files,
                                                       const QString& name, double missionTime)
{
    ImportResult result;
    CExchangeModel model;
    QString error;
    if (!CMefModelImport::Read(files, name, missionTime, model, error))
    {
        result.faults.append(error);
        return result;
    }
    Write(store, model, result);
    return result;
}

void CModelExchange::Write(CModelDatabase& store, const CExchangeModel& model, ImportResult& result)
{
    // The name is set before the import, so a DatabaseError result still names the system; sysId
    // and version are set only on success.
    result.name = model.system.name;
    CModelImporter importer(store);
    if (!importer.Import(model))
    {
        result.status = ImportStatus::DatabaseError;
        return;
    }
    result.status = ImportStatus::Imported;
    result.sysId = importer.SystemId();
    result.version = importer.Version();
}
