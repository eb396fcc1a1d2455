#include "model_store/PostgresDialect.h"

#include "model_store/SchemaLadder.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <libpq-fe.h>

#include <memory>

namespace
{
// The keywords and values of a connection URI; empty when it is none.
QList<std::pair<QString, QString>> Parse(const QString& url)
{
    char* error = nullptr;
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
        PQconninfoParse(url.toUtf8().constData(), &error), &PQconninfoFree);
    PQfreemem(error);
    QList<std::pair<QString, QString>> out;
    for (PQconninfoOption* o = options.get(); o && o->keyword; ++o)
        if (o->val)
            out.append({QString::fromUtf8(o->keyword), QString::fromUtf8(o->val)});
    return out;
}

QString Quoted(QString value)
{
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + value + u'\'';
}

QString Reason(const QSqlQuery& query)
{
    return query.lastError().text();
}

// Why a connection failed while it was being made or set up. Qt's words may be empty or only
// repeat that nothing is open when the server cut the connection half-way; libpq knows.
QString SetUpFailure(const QSqlDatabase& db, const QString& given)
{
    QString reason = given.trimmed();
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    pg_conn* connection = handle.isValid() && qstrcmp(handle.typeName(), "pg_conn*") == 0
                              ? *static_cast<pg_conn* const*>(handle.constData())
                              : nullptr;
    if (connection && PQstatus(connection) != CONNECTION_OK)
    {
        const QString server = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
        reason = QStringLiteral("the server closed the connection while it was being set up") +
                 (server.isEmpty() ? QString() : QStringLiteral(" (") + server + u')');
    }
    if (reason.isEmpty())
        reason = QStringLiteral("the connection failed while it was being set up, and the "
                                "server gave no reason");
    return reason;
}
} // namespace

QString CPostgresDialect::Driver() const
{
    return QStringLiteral("QPSQL");
}

QString CPostgresDialect::ServerName(const QString& url)
{
    QString user, host, port, database;
    for (const auto& [key, value] : Parse(url))
    {
        if (key == QLatin1String("user"))
            user = value;
        else if (key == QLatin1String("host") ||
                 (key == QLatin1String("hostaddr") && host.isEmpty()))
            host = value;
        else if (key == QLatin1String("port"))
            port = value;
        else if (key == QLatin1String("dbname"))
            database = value;
        else if (key == QLatin1String("service") && host.isEmpty())
            host = QStringLiteral("service ") + value;
    }
    QString name = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        name += user + u'@';
    name += host.isEmpty() ? QStringLiteral("localhost") : host;
    if (!port.isEmpty())
        name += u':' + port;
    return name + u'/' + database;
}

bool CPostgresDialect::HasPassword(const QString& url)
{
    for (const auto& [key, value] : Parse(url))
        if (key == QLatin1String("password") && !value.isEmpty())
            return true;
    return false;
}

QString CPostgresDialect::PlaceName(const QString& location) const
{
    return ServerName(location);
}

QString CPostgresDialect::Refusal(const QString& location) const
{
    if (!Parse(location).isEmpty())
        return {};
    // libpq's own words would repeat the address, password and all.
    return QStringLiteral("The database address is no PostgreSQL connection URI "
                          "(postgresql://[user@]host[:port]/database[?option=value...]) nor "
                          "libpq's keyword form (host=... dbname=... [option=value...]).");
}

bool CPostgresDialect::Open(QSqlDatabase& db, const QString& location, bool& readOnly,
                            QString* reason) const
{
    QStringList options;
    for (const auto& [key, value] : Parse(location))
    {
        if (key == QLatin1String("dbname"))
            db.setDatabaseName(value);
        else if (key == QLatin1String("user"))
            db.setUserName(value);
        else if (key == QLatin1String("password"))
            db.setPassword(value);
        else if (key == QLatin1String("host"))
            db.setHostName(value);
        else if (key == QLatin1String("port"))
            db.setPort(value.toInt());
        else if (value.contains(u';'))
        {
            // Qt's driver splits its options at semicolons.
            *reason = QStringLiteral("The connection option %1 holds a semicolon, which the "
                                     "driver cannot pass on.")
                          .arg(key);
            return false;
        }
        else
            options.append(key + u'=' + Quoted(value));
    }
    db.setConnectOptions(options.join(u';'));
    if (!db.open())
    {
        *reason = db.lastError().databaseText().trimmed();
        if (reason->isEmpty())
            *reason = db.lastError().text();
        *reason = SetUpFailure(db, *reason);
        return false;
    }
    QSqlQuery query(db);
    // A role the server
    // lets only read is read-only here too, so nothing offers a write it would refuse.
    bool ok = true;
    for (const QString& statement : SessionSetUp())
        ok = ok && query.exec(statement);
    if (!ok ||
        !query.exec(QStringLiteral("SELECT CASE WHEN to_regclass('system') IS NULL THEN true ELSE "
                                   "has_table_privilege('system', 'INSERT') END AND CASE WHEN "
                                   "to_regclass('quillon_writelock') IS NULL THEN true ELSE "
                                   "has_table_privilege('quillon_writelock', 'UPDATE') END")) ||
        !query.next())
    {
        *reason = SetUpFailure(db, Reason(query));
        db.close();
        return false;
    }
    readOnly = !query.value(0).toBool();
    return true;
}

QString CPostgresDialect::ReadOnlyReason(const QString& location) const
{
    return QStringLiteral("The database server %1 lets this user only read: models can be read, "
                          "run and reported, but nothing can be written.")
        .arg(ServerName(location));
}

QStringList CPostgresDialect::SessionSetUp() const
{
    // Notices (a table that exists already) are not the user's concern.
    return {QStringLiteral("SET client_min_messages TO warning")};
}

QStringList CPostgresDialect::Schema(const QStringList& sqliteSchema) const
{
    static const std::pair<QRegularExpression, QString> words[] = {
        {QRegularExpression(QStringLiteral("\\bINTEGER PRIMARY KEY AUTOINCREMENT\\b")),
         QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")},
        {QRegularExpression(QStringLiteral("\\bVARCHAR\\(\\d+\\)")), QStringLiteral("text")},
        {QRegularExpression(QStringLiteral("\\b(DOUBLE|REAL)\\b")),
         QStringLiteral("double precision")},
        {QRegularExpression(QStringLiteral("\\bDATETIME\\b")), QStringLiteral("text")},
    };
    QStringList out;
    for (QString statement : CSchemaLadder::ForEngine(sqliteSchema, true))
    {
        for (const auto& [pattern, replacement] : words)
            statement.replace(pattern, replacement);
        out.append(statement);
    }
    return out;
}

QString CPostgresDialect::BoundText(const char* sql, const char* idColumn) const
{
    static const QRegularExpression placeholder(QStringLiteral("\\?(\\d+)"));
    QString text = QString::fromUtf8(sql);
    text.replace(placeholder, QStringLiteral("$\\1"));
    if (idColumn)
        text += QStringLiteral(" RETURNING ") + QString::fromUtf8(idColumn);
    return text;
}

CSqlStatement CPostgresDialect::TableCount(const QString& table) const
{
    return CSqlStatement("SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = "
                         "current_schema() AND tablename = lower(")
        .Text(table)
        .Sql(")");
}

CSqlStatement CPostgresDialect::TableNames() const
{
    return CSqlStatement("SELECT tablename FROM pg_catalog.pg_tables WHERE schemaname = "
                         "current_schema() ORDER BY tablename");
}

QString CPostgresDialect::BeginWrite() const
{
    // Each statement sees what others committed before it; the writers' lock taken next makes
    // that everything written before this transaction.
    return QStringLiteral("BEGIN ISOLATION LEVEL READ COMMITTED");
}

QString CPostgresDialect::BeginRead() const
{
    return QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
}

CSqlStatement CPostgresDialect::TryWriteLock(int schemaVersion) const
{
    // Before the lock's table (a store opened to be brought up), the advisory lock the earlier
    // releases take, so that the upgrade waits for their writers too.
    if (schemaVersion > 0 && schemaVersion < CSchemaLadder::ServerWriteLock)
        return CSqlStatement("SELECT pg_try_advisory_xact_lock(").Int(m_WriteLockKey).Sql(")");
    // Locking a row needs UPDATE on the table, which only writers hold; a row held by another
    // writer is skipped, and the lock tried again as SQLite's busy handler would.
    // A connection of no store (key 0) queues with the models' writers.
    const int row = m_WriteLockKey == CSchemaLadder::LibrariesLockRow
                        ? CSchemaLadder::LibrariesLockRow
                        : CSchemaLadder::ModelsLockRow;
    return CSqlStatement("SELECT count(*) = 1 FROM (SELECT 1 FROM quillon_writelock WHERE store = ")
        .Int(row)
        .Sql(" FOR UPDATE SKIP LOCKED) AS held");
}

CSqlStatement CPostgresDialect::CounterValue(const QString& table, const QString& idColumn) const
{
    // The identity column's sequence; null before its first use.
    return CSqlStatement("SELECT 0, coalesce((SELECT last_value FROM pg_catalog.pg_sequences WHERE "
                         "format('%I.%I', schemaname, sequencename) = pg_get_serial_sequence(")
        .Text(table.toLower())
        .Sql(", ")
        .Text(idColumn.toLower())
        .Sql(")), 0)");
}

QList<CSqlStatement> CPostgresDialect::MoveCounter(const QString& table, const QString& idColumn,
                                                   qint64 value) const
{
    if (value < 1)
        return {};
    return {CSqlStatement("SELECT setval(pg_get_serial_sequence(")
                .Text(table.toLower())
                .Sql(", ")
                .Text(idColumn.toLower())
                .Sql("), ")
                .Int(value)
                .Sql(")")};
}

CSqlStatement CPostgresDialect::NextIds(const QString& table, const QString& idColumn,
                                        int count) const
{
    // The writers' lock keeps other writers from taking numbers in between, so these are the
    // numbers count inserts would take one by one (identity columns count up by one). A role
    // that may move the counter (UPDATE on it, as `quillon grant` gives writers) takes the next
    // number and moves the counter past the rest in one step: a nextval a row costs about as
    // much as the rows' insert. Other roles take one nextval a row.
    return CSqlStatement("WITH c AS (SELECT pg_get_serial_sequence(")
        .Text(table.toLower())
        .Sql(", ")
        .Text(idColumn.toLower())
        .Sql(")::regclass AS counter), m AS (SELECT counter, has_sequence_privilege(counter, "
             "'UPDATE') AS moves FROM c), r AS (SELECT setval(counter, nextval(counter) + ")
        .Int(count)
        .Sql(" - 1) AS last FROM m WHERE moves) SELECT generate_series(last - ")
        .Int(count)
        .Sql(" + 1, last) FROM r UNION ALL SELECT nextval(counter) FROM m, generate_series(1, ")
        .Int(count)
        .Sql(") WHERE NOT moves");
}

QString CPostgresDialect::BoundRowsText(const char* sql, int columns, int rows) const
{
    QString text = QString::fromUtf8(sql);
    const qsizetype values = text.lastIndexOf(QLatin1String("VALUES"), -1, Qt::CaseInsensitive);
    if (values < 0 || columns < 1 || rows < 1)
        return {};
    text.truncate(values);
    text += QLatin1String("VALUES ");
    text.reserve(text.size() + qsizetype(rows) * columns * 8);
    int number = 0;
    for (int row = 0; row < rows; ++row)
    {
        text += QLatin1String(row == 0 ? "(" : ", (");
        for (int column = 0; column < columns; ++column)
        {
            if (column > 0)
                text += QLatin1String(", ");
            text += u'$' + QString::number(++number);
        }
        text += u')';
    }
    return text;
}

QString CPostgresDialect::CopyInText(const char* sql) const
{
    // INSERT INTO Table (columns) VALUES (...) -> COPY Table (columns) FROM STDIN ...
    const QString text = QString::fromUtf8(sql);
    static const QLatin1String Insert("INSERT INTO ");
    const qsizetype values = text.lastIndexOf(QLatin1String("VALUES"), -1, Qt::CaseInsensitive);
    if (!text.startsWith(Insert, Qt::CaseInsensitive) || values < 0)
        return {};
    return QStringLiteral("COPY ") + text.mid(Insert.size(), values - Insert.size()).trimmed() +
           QStringLiteral(" FROM STDIN (FORMAT binary)");
}

QStringList CPostgresDialect::AfterBulkLoad(const QStringList& tables) const
{
    // The counts and spreads the planner goes by; a fresh table has none until autovacuum
    // comes round. Only the program's own tables: the database's owner may not analyse the
    // server's catalogs, and each would be a warning.
    if (tables.isEmpty())
        return {};
    return {QStringLiteral("ANALYZE ") + tables.join(QStringLiteral(", "))};
}

CSqlStatement CPostgresDialect::ChangeNotice() const
{
    // The rows this transaction wrote carry its id; their top systems are found up the parents.
    // Their identifiers are announced, not their names: an announcement holds at most 8,000
    // bytes, a name may be longer, and the listeners read the names themselves.
    return CSqlStatement(
        "WITH RECURSIVE touched(id) AS (SELECT sys_id FROM system WHERE xmin = "
        "pg_current_xact_id()::xid UNION SELECT system_id FROM hazard WHERE xmin = "
        "pg_current_xact_id()::xid UNION SELECT sys_id FROM event WHERE xmin = "
        "pg_current_xact_id()::xid), up(id, parent, name, kind) AS (SELECT s.sys_id, s.parent_id, "
        "s.sys_name, s.type FROM system s JOIN touched t ON s.sys_id = t.id UNION SELECT "
        "s.sys_id, s.parent_id, s.sys_name, s.type FROM system s JOIN up ON s.sys_id = up.parent) "
        "SELECT 0, pg_notify('quillon_changes', pg_backend_pid()::text || ':' || "
        "coalesce((SELECT string_agg(DISTINCT id::text, ',') FROM up WHERE kind = 0), ''))");
}

namespace
{
// A name as an SQL identifier: in double quotes, its double quotes doubled, so that no name
// can end it (GRANT takes no bound values).
QString Identifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}
} // namespace

QStringList CPostgresDialect::GrantStatements(const QString& schema, const QString& role,
                                              bool mayWrite) const
{
    const QString s = Identifier(schema);
    const QString r = Identifier(role);
    QStringList statements = {
        QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(s, r),
        QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(s, r),
    };
    // The change log is written by the server's triggers only; a reviewer changes statuses
    // and verifies measures (the server's status rules decide the rest).
    if (mayWrite)
        statements
            << QStringLiteral("GRANT INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2")
                   .arg(s, r)
            << QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %1 TO %2")
                   .arg(s, r)
            << QStringLiteral("REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON %1.change_log FROM %2")
                   .arg(s, r);
    else
        statements << QStringLiteral("REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON ALL TABLES IN "
                                     "SCHEMA %1 FROM %2")
                          .arg(s, r)
                   << QStringLiteral("REVOKE USAGE, UPDATE ON ALL SEQUENCES IN SCHEMA %1 FROM %2")
                          .arg(s, r)
                   << QStringLiteral("GRANT INSERT, UPDATE ON %1.hazard_log TO %2").arg(s, r)
                   << QStringLiteral("GRANT UPDATE (measure_status, measure_evidence) ON "
                                     "%1.hazard_measure TO %2")
                          .arg(s, r);
    return statements;
}

CSqlStatement CPostgresDialect::GrantShortfall(const QString& role, bool mayWrite) const
{
    // A GRANT the grantor may not give, or a REVOKE of what the role holds through another
    // role, only warns; what the role holds afterwards is what counts.
    // The change log is only read by every role; a reviewer writes statuses and measures
    // (some columns), never removes them.
    const char* table =
        mayWrite ? "CASE WHEN c.relname = 'change_log' THEN has_table_privilege(r.role, c.oid, "
                   "'SELECT') AND NOT has_table_privilege(r.role, c.oid, 'INSERT, UPDATE, DELETE, "
                   "TRUNCATE') ELSE has_table_privilege(r.role, c.oid, 'SELECT') AND "
                   "has_table_privilege(r.role, c.oid, 'INSERT') AND "
                   "has_table_privilege(r.role, c.oid, 'UPDATE') AND "
                   "has_table_privilege(r.role, c.oid, 'DELETE') END"
                 : "has_table_privilege(r.role, c.oid, 'SELECT') AND CASE WHEN c.relname IN "
                   "('hazard_log', 'hazard_measure') THEN NOT has_table_privilege(r.role, c.oid, "
                   "'DELETE, TRUNCATE') ELSE NOT has_table_privilege(r.role, c.oid, 'INSERT, "
                   "UPDATE, DELETE, TRUNCATE') END";
    const char* counter = mayWrite ? "has_sequence_privilege(r.role, c.oid, 'USAGE') AND "
                                     "has_sequence_privilege(r.role, c.oid, 'UPDATE')"
                                   : "NOT has_sequence_privilege(r.role, c.oid, 'USAGE, UPDATE')";
    return CSqlStatement("WITH r AS (SELECT ")
        .Text(role)
        .Sql(QStringLiteral("::name AS role) SELECT 0, c.relname::text FROM r, pg_catalog.pg_class "
                            "c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE "
                            "n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'S') AND "
                            "NOT CASE WHEN c.relkind = 'S' THEN %1 ELSE %2 END UNION ALL SELECT "
                            "0, 'schema ' || current_schema() FROM r WHERE NOT "
                            "has_schema_privilege(r.role, current_schema(), 'USAGE') ORDER BY 2")
                 .arg(QLatin1String(counter), QLatin1String(table)));
}

CSqlStatement CPostgresDialect::OwnsStore(const QString& role) const
{
    return CSqlStatement("WITH r AS (SELECT ")
        .Text(role)
        .Sql("::name AS role) SELECT 0, (SELECT count(*) FROM pg_catalog.pg_database d, r WHERE "
             "d.datname = current_database() AND d.datdba = (SELECT oid FROM "
             "pg_catalog.pg_roles WHERE rolname = r.role)) + (SELECT count(*) FROM "
             "pg_catalog.pg_tables t, r WHERE t.schemaname = current_schema() AND t.tableowner "
             "= r.role)");
}

bool CPostgresDialect::IsNameTaken(const QString&, const QString& code) const
{
    return code == QLatin1String("23505"); // unique_violation
}
