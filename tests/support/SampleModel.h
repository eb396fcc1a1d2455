#pragma once

class CTestDatabases;

// A small system version with everything a deep copy must get right, for tests of the version
// copy, paste, deletion and recovery:
//
//   Brake v1                            Brake v2 (deleted)
//     hazard "O'Brien ü" (tree: Signal -> yes: Collision, no: Brake fails -> yes/no: Derail)
//     hazard Removed (deleted)
//     subsystem Sub                     two live subsystems of one name, each with a hazard
//       hazard Same (tree: E -> yes: A1)      "Same" of another tree
//       function Fn
//         hazard H3 (tree: Root -> yes: Hit, no: Cut (deleted) -> yes: Lost)
//     subsystem Sub
//       hazard Same (tree: E -> yes: A2, no: E -> yes: A2)
//     subsystem Gone (deleted)
//       hazard HG (tree: G)
struct CSampleModel
{
    int system = 0;
    int deletedVersion = 0;
    int firstSub = 0;
    int secondSub = 0;
    int function = 0;
    int gone = 0;
    int quotedHazard = 0;
    int removedHazard = 0;
    int firstSame = 0;
    int secondSame = 0;
    int h3 = 0;
    int cutEvent = 0;

    // The rows the tree and the run see: live rows below live parents.
    static constexpr int LiveRows = 4 + 4 + 13; // System rows, hazards, events

    static CSampleModel Build(CTestDatabases& db);
};
