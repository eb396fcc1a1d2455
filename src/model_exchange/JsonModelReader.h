#pragma once

#include "model_exchange/JsonLimits.h"

#include <QByteArray>
#include <QStringList>

class CExchangeModel;

// Reads a JSON exchange file (docs/model-format.md) from bytes and checks all of it, without any
// database: strict JSON, the format version, every key and value, the shape of each event tree.
// Each fault becomes one message that names its place in the file, such as
// "hazards[2].tree.yes.no: yes probability 1.5 is above 1" or "line 4, column 9: ...".
class CJsonModelReader
{
public:
    static constexpr qint64 MaxFileSize = CJsonLimits::MaxFileSize;
    static constexpr int MaxNesting = CJsonLimits::MaxNesting;
    static constexpr int MaxValues = CJsonLimits::MaxValues;
    static constexpr int MaxFaults = CJsonLimits::MaxFaults;

    // True when the whole file is sound; the model is then complete. Otherwise faults holds one
    // message per fault and the model is to be ignored.
    static bool Read(const QByteArray& bytes, CExchangeModel& model, QStringList& faults);
};
