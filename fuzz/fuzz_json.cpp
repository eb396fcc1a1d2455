// libFuzzer target: the JSON model import (strict parser and model check). A file it takes must
// also survive the way back: written out, it reads again to the very same bytes.
#include "model_exchange/ExchangeModel.h"
#include "model_exchange/JsonModelReader.h"
#include "model_exchange/JsonModelWriter.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CExchangeModel model;
    QStringList faults;
    if (!CJsonModelReader::Read(bytes, model, faults))
    {
        if (faults.isEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    const QByteArray written = CJsonModelWriter::Write(model);
    CExchangeModel again;
    if (!CJsonModelReader::Read(written, again, faults) ||
        CJsonModelWriter::Write(again) != written)
        std::abort();
    return 0;
}
