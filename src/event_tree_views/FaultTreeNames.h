#pragma once

#include <QHash>
#include <QString>

#include <vector>

class CFaultTreeRows;

// The nodes of a version's fault tree rows by name, and how many places use each (gates'
// inputs and trees' tops), made once for all the pages drawn of them. Refers to the rows,
// which must outlive it unchanged.
class CFaultTreeNames
{
public:
    explicit CFaultTreeNames(const CFaultTreeRows& rows);

    const CFaultTreeRows& Rows() const { return m_Rows; }
    // Into the rows' nodes; -1 when none has the name (a name given twice: its last node).
    int Index(const QString& name) const { return m_ByName.value(name, -1); }
    int Uses(int index) const { return m_Uses[size_t(index)]; }

private:
    const CFaultTreeRows& m_Rows;
    QHash<QString, int> m_ByName;
    std::vector<int> m_Uses;
};
