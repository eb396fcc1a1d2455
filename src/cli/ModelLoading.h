#pragma once

#include <QString>

class CApplicationState;
class CUncertaintyModel;
struct CSystemArgs;

// Opens the databases and the named system version and reads it for evaluating many times.
// Returns the exit status the run would: 0 when read, 2 when a database cannot be opened or
// read in full (the message names the file and the command, whatStopped: "The uncertainty
// analysis was stopped") or when there is no such live system version, 1 when a stored number
// or distribution is not sound (the messages are shown).
int LoadSystemModel(const CSystemArgs& args, const QString& command, const QString& whatStopped,
                    CApplicationState& state, CUncertaintyModel& model);
