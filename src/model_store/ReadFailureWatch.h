#pragma once

#include <QString>

class CModelDatabase;

// Watches the model store across work that must not conclude anything from a partial read: the
// run, the report and the model check. A result computed from rows that stopped coming half-way
// (a damaged page, a truncated file, a file of another schema) would look complete, and could
// call a system tolerable; so any read that fails while the watch lives makes Failed() true and
// the work stops with DamagedMessage() instead of a verdict.
class CReadFailureWatch
{
public:
    explicit CReadFailureWatch(const CModelDatabase& store);

    bool Failed() const;

    // Says that the store could not be read in full, that nothing was concluded, and how to
    // check the file and repair it from a copy (on a server, which server; it has said why).
    // whatStopped is the first sentence ("The run was stopped").
    QString DamagedMessage(const QString& whatStopped) const;
    // Shows DamagedMessage as an error through the prompter; on a server, whose own message
    // was shown already, only whatStopped in the status bar.
    void ShowDamaged(const QString& whatStopped) const;

private:
    const CModelDatabase& m_Store;
    int m_FailuresBefore;
};
