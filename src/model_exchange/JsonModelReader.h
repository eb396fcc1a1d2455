#pragma once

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
    static constexpr qint64 MaxFileSize = qint64(64) * 1024 * 1024;
    // Deepest nesting of arrays and objects the reader takes.
    static constexpr int MaxNesting = 1000;
    // The most values (numbers, texts, lists, objects...) a file may hold: each costs memory
    // many times its bytes, and a file of 64 MiB of zeros would otherwise take gigabytes. A model
    // of thousands of hazards holds a few hundred thousand.
    static constexpr int MaxValues = 4'000'000;
    // At most this many faults are listed; a last line says how many more there were.
    static constexpr int MaxFaults = 50;

    // True when the whole file is sound; the model is then complete. Otherwise faults holds one
    // message per fault and the model is to be ignored.
    static bool Read(const QByteArray& bytes, CExchangeModel& model, QStringList& faults);
};
