#pragma once

#include "model_edit/HazardLog.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class CApplicationState;
struct CSystemArgs;

// What the hazard log's commands share: the formats they print, and opening a system version
// for a change of its hazard log.
namespace HazardLogOutput
{
// text, json or csv; false on anything else.
bool IsFormat(const QString& format);
// Writes bytes to stdout.
void Write(const QByteArray& bytes);
// Opens the stores and the system version a change works on (0), or gives the exit status.
int OpenForChange(CApplicationState& state, const QString& command, const CSystemArgs& args);
// The exit status of a change of the hazard log, its refusal shown: 0 done, 1 refused, 2 the
// store failed.
int Finish(const CHazardLog& log, CHazardLog::Outcome outcome);
} // namespace HazardLogOutput
