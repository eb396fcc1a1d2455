#pragma once

class CExchangeModel;
class CJsonFaults;
struct CJsonValue;

// Reads a parsed model file into model, adding one fault per problem, named by its place in the
// file (hazards[2].tree.yes.no: ...).
void CheckJsonModel(const CJsonValue& root, CExchangeModel& model, CJsonFaults& faults);
