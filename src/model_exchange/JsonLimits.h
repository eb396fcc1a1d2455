#pragma once

#include <QtGlobal>

// What the JSON exchange reader takes at most; the parser and the fault list stop there too.
struct CJsonLimits
{
    static constexpr qint64 MaxFileSize = qint64(64) * 1024 * 1024;
    // Deepest nesting of arrays and objects the reader takes.
    static constexpr int MaxNesting = 1000;
    // The most values (numbers, texts, lists, objects...) a file may hold: each costs memory
    // many times its bytes, and a file of 64 MiB of zeros would otherwise take gigabytes. A model
    // of thousands of hazards holds a few hundred thousand.
    static constexpr int MaxValues = 4'000'000;
    // At most this many faults are listed; a last line says how many more there were.
    static constexpr int MaxFaults = 50;
};
