#pragma once

#include "common/NumberText.h"
#include "risk_analysis/ResultRow.h"

#include <QAnyStringView>
#include <QList>
#include <QString>

#include <charconv>
#include <initializer_list>
#include <vector>

// One hazard's accident rows as the run works them out: the texts all its rows share and each
// counted accident's figures. The texts of an accident's own fields are written in one place
// (Write), piece by piece, so that each list takes them in the form it keeps: the windows as
// ResultRow texts (Rows), the command line as the bytes it prints.
struct CAccidentRows
{
    struct Accident
    {
        int k = 0; // the accident's number within its hazard
        QString name;
        double cost = 0.0;
        double probability = 0.0;
        double accidentRate = 0.0;
        double risk = 0.0;
    };
    // An accident's own fields, in the order Write gives them.
    enum class Field
    {
        AccidentLabel,
        ProbabilityText,
        CostText,
        RiskText,
        AccidentRateText
    };
    // A field's text as its pieces one after the other: Latin-1 pieces are the program's own
    // (numbers, symbols), UTF-16 pieces the model's (names, units).
    using Pieces = std::initializer_list<QAnyStringView>;

    QString versionText, hazardNumber, hazardLabel, rateText, limitText;
    QString costUnits, perUnits, costPerUnits;
    std::vector<Accident> accidents;

    // Calls put(field, pieces) for each of the accident's own fields, in the order of Field.
    template <class Put> void Write(const Accident& accident, Put&& put) const
    {
        char k[16];
        const QLatin1String jk(k, std::to_chars(k, k + sizeof k, accident.k).ptr - k);
        const QLatin1String is(" = ");
        put(Field::AccidentLabel, {QLatin1String("A"), hazardNumber, jk, is, accident.name});
        put(Field::ProbabilityText, {QLatin1String("C"), hazardNumber, jk, is,
                                     CScientificText(accident.probability).View()});
        put(Field::CostText, {QLatin1String("S"), hazardNumber, jk, is,
                              CFixedText(accident.cost, 2).View(), QLatin1String(" "), costUnits});
        put(Field::RiskText, {QLatin1String("CR"), hazardNumber, jk, is,
                              CScientificText(accident.risk).View(), costPerUnits});
        put(Field::AccidentRateText, {QLatin1String("AR"), hazardNumber, jk, is,
                                      CScientificText(accident.accidentRate).View(), perUnits});
    }

    // The rows as the lists show them, one per accident.
    QList<ResultRow> Rows() const;
};
