#pragma once

class CModelDatabase;

// The system version (the Type 0 row) that a subsystem, function or the version itself
// belongs to.
class CTopSystem
{
public:
    // The top row above System row sysId; sysId itself when it is one or its parents cannot be
    // read.
    static int Of(CModelDatabase& store, int sysId);
};
