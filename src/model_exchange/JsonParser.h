#pragma once

#include "model_exchange/JsonValue.h"

// Parses a whole file as strict JSON (RFC 8259: UTF-8 only, no comments, no trailing commas,
// bounded nesting); false with the fault, named by line and column, in error.
bool ParseJson(const QByteArray& bytes, CJsonValue& root, QString& error);
