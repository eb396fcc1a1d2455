#pragma once

#include <QString>

struct pg_conn;
struct pg_result;

// Why a statement failed on the server, in the server's own words (without libpq's "ERROR:" in
// front), and its SQLSTATE code; the connection's message where the result has none (no result
// at all, a connection lost).
void TakeServerFailure(pg_conn* connection, const pg_result* result, QString* reason,
                       QString* code);
