/*
 * Sets reason and code from a failed result's primary message and SQLSTATE, falling back to the
 * connection's message when there is no result or no message.
 */
#include "model_store/ServerFailure.h"

#include <libpq-fe.h>

void TakeServerFailure(pg_conn* connection, const pg_result* result, QString* reason, QString* code)
{
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    *reason = QString::fromUtf8(primary ? primary : PQerrorMessage(connection)).trimmed();
    // A primary field that is present but blank also falls back to the connection's message.
    if (reason->isEmpty())
        *reason = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    *code = state ? QString::fromLatin1(state) : QString();
}
