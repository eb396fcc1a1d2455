/*
 * Clears faults and model, rejects an oversized or unparsable file with one message, then lets
 * CheckJsonModel fill the model while a CJsonFaults wrapper gathers faults into the caller's list.
 */
#include "model_exchange/JsonModelReader.h"

#include "model_exchange/ExchangeModel.h"
#include "model_exchange/JsonFaults.h"
#include "model_exchange/JsonModelChecker.h"
#include "model_exchange/JsonParser.h"
#include "model_exchange/JsonValue.h"

bool CJsonModelReader::Read(const QByteArray& bytes, CExchangeModel& model, QStringList& faults)
{
    faults.clear();
    model = CExchangeModel();
    if (bytes.size() > MaxFileSize)
    {
        faults.append(QStringLiteral("the file is larger than 64 MiB"));
        return false;
    }
    CJsonValue root;
    QString error;
    if (!ParseJson(bytes, root, error))
    {
        faults.append(error);
        return false;
    }
    CJsonFaults collected(faults);
    CheckJsonModel(root, model, collected);
    // A count above MaxFaults adds one closing line with the surplus: 130 counted against a limit
    // of 100 gives "... and 30 more faults".
    if (collected.Count() > MaxFaults)
        faults.append(QStringLiteral("... and %1 more faults").arg(collected.Count() - MaxFaults));
    return collected.Count() == 0;
}
