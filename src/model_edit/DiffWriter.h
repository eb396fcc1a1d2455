#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class CModelChange;
class CVersionDiff;

// Writes a version comparison for people and for programs. The text is one line per change in
// the comparison's order, then the hazards whose risk changed and the totals; a comparison
// without changes writes nothing, as diff does. The JSON is one object:
// {"from": {"name", "version"}, "to": {...}, "changes": [{"change", "kind", "path", "oldName",
// "oldPath", "oldBranch", "fields": {"<key>": [old, new]}, "deltaTcr", "sharedDelta"}], "risk":
// {"hazards": [{"name", "path", "old", "new", "delta", "relative", "oldTolerable",
// "newTolerable"}], "total": {"old", "new", "delta", "relative"}, "verdictsChanged": [names]}}.
class CDiffWriter
{
public:
    static QStringList TextLines(const CVersionDiff& diff);
    static QByteArray Json(const CVersionDiff& diff);

    // The change's line of the text: "changed hazard S / H: rate 1e-06 -> 2e-06 [ΔTCR +1.000e+00]".
    static QString ChangeLine(const CVersionDiff& diff, const CModelChange& change);
    // What the line adds to "renamed" and "moved": " (was "A")", " (from S / P)" or " (from the
    // yes branch)"; empty for the other changes.
    static QString ChangeNote(const CModelChange& change);
    // The risk part of the text: one line per hazard whose TCRj or verdict changed, the totals
    // and the flipped verdicts.
    static QStringList RiskLines(const CVersionDiff& diff);
    // A TCR as the run shows it (1.234e-05), a difference with its sign, a relative change in
    // per cent; "none" where there is no value.
    static QString RiskText(std::optional<double> value);
    static QString DeltaText(double value);
    static QString RelativeText(std::optional<double> value);
    // A verdict against the ASPL: "tolerable" or "not acceptable".
    static QString VerdictText(bool tolerable);
};
