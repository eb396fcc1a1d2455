#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class CApplicationState;

// Opens the live top-level system of that name and version (the highest live version when
// version is negative) as the application's open system. Returns 0 when it is open, 1 when the
// store failed (its message already shown), 2 when there is no such live system version (with
// its message shown).
int OpenSystemVersion(CApplicationState& state, const QString& name, int version);

// The arguments of a command that works on one system version: NAME [--version N] and the
// value options the command names (for example --output FILE). False on anything else.
struct CSystemArgs
{
    QString name;
    int version = -1; // -1: the highest live version
    QMap<QString, QString> options;
};
bool ParseSystemArgs(const QStringList& args, const QStringList& valueOptions, CSystemArgs& out);

// OpenSystemVersion for a command that reads the version: a store that fails on the way is
// named with how to check and repair it, and the status is 2 (CCliCommand::StoreFailed).
// command names the command in that message ("run").
int LookUpSystemVersion(CApplicationState& state, const QString& command, const QString& name,
                        int version);

// For the commands that read a whole system version and conclude from it (run, report, check,
// export, uncertainty, importance): opens both databases (the model database alone without
// libraries) and the system version. 0 when it is open; 2 when there is no such live system
// version, or when a database cannot be opened or read (the damaged store's message shown), so
// that no result is given from a store that failed.
int OpenSystemForReading(CApplicationState& state, const QString& command, const CSystemArgs& args,
                         bool libraries = true);
