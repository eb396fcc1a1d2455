#pragma once

#include "model_exchange/ExchangeModel.h"
#include "model_exchange/JsonModelReader.h"
#include "model_exchange/ModelExchange.h"
#include "model_exchange/ModelImporter.h"

#include <QByteArray>
#include <QDebug>
#include <QStringList>

// A system version through the JSON exchange file: exported as bytes, or bytes imported into a
// store (as the next version of its name).
class CJsonExchange
{
public:
    // The file's bytes; empty (with why on the test's log) when the export failed.
    static QByteArray Export(CModelDatabase& store, int sysId)
    {
        QByteArray bytes;
        QString error;
        if (!CModelExchange::ExportBytes(store, sysId, CModelExchange::Format::Json, bytes, error))
            qWarning() << error;
        return bytes;
    }

    // The new System row, or 0 (the faults on the test's log).
    static int Import(CModelDatabase& store, const QByteArray& bytes)
    {
        CExchangeModel model;
        QStringList faults;
        if (!CJsonModelReader::Read(bytes, model, faults))
        {
            qWarning() << faults;
            return 0;
        }
        CModelImporter importer(store);
        return importer.Import(model) ? importer.SystemId() : 0;
    }
};
