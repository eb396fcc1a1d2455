#pragma once

#include <QByteArray>

class CExchangeModel;

// Writes a model's event trees in the Open-PSA Model Exchange Format, as SCRAM reads it: per
// hazard Hj an initiating event "Hj" with the event tree "Hj-Tree", whose initial state collects
// the parameter "HRxD-Hj" (HR x D); a functional event "Hj-En" per event node, numbered depth
// first so that every fork follows the declared order; Yes and No paths collecting p and 1 - p;
// each accident's path collecting its parameter "N-Ajk" and ending in the sequence "Ajk" (named
// "Hj-Ajk" where two hazards' labels coincide, as A111 of H1 and of H11); every safe end in the
// sequence "Hj-Safe". A sequence's value is then the run's accident rate ARjk.
// A hazard with the standard tree forks once, from its root event, into one path per accident
// that collects the accident's own probability, as the run takes it, and one path to the safe
// end collecting the rest. Names of the model are carried as labels.
class CMefWriter
{
public:
    static QByteArray Write(const CExchangeModel& model);
};
