#pragma once

class CApplicationState;
class CUncertaintyModel;
struct CSystemArgs;

// Opens the databases and the named system version and reads it for evaluating many times.
// Returns the exit status the run would: 0 when read, 1 when a database cannot be opened or the
// model cannot be read (the messages are shown), 2 when there is no such live system version.
int LoadSystemModel(const CSystemArgs& args, CApplicationState& state, CUncertaintyModel& model);
