/*
 * Sends rows to a PostgreSQL server through a binary COPY. Values arrive as one flat list, row
 * after row, with m_Types.size() values per row in column order. Fits checks every value against
 * its column's type, and Run is called only with values Fits accepted. Run starts the copy, and
 * Append encodes each value as a length-prefixed field. Run hands the bytes to libpq in pieces,
 * then reads every result so the connection is ready for the next statement.
 */
#include "model_store/ServerCopyIn.h"

#include "model_store/ServerFailure.h"
#include "model_store/ServerTypes.h"

#include <QStringEncoder>
#include <QtEndian>

#include <cstring>
#include <limits>
#include <memory>

#include <libpq-fe.h>

namespace
{
using namespace ServerType;

bool IsInteger(unsigned type)
{
    return type == Int2 || type == Int4 || type == Int8;
}

bool IsReal(unsigned type)
{
    return type == Float4 || type == Float8;
}

// The binary copy format wants network byte order: qint16(-1), for example, goes out as the bytes
// FF FF.
template <class Number> void Put(QByteArray& out, Number value)
{
    const Number big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), qsizetype(sizeof big));
}

// A real goes out as a 4-byte length followed by its IEEE bits, copied into an unsigned integer of
// the same size so that Put can swap its bytes.
template <class Real, class Bits> void PutReal(QByteArray& out, Real value)
{
    static_assert(sizeof(Real) == sizeof(Bits));
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    Put(out, qint32(sizeof bits));
    Put(out, bits);
}

// Rows are handed to libpq in pieces of about this size: large enough that a piece costs no
// more than its bytes, small enough that the server starts on the first rows soon.
constexpr qsizetype PieceBytes = 256 * 1024;
} // namespace

bool CServerCopyIn::Fits(std::span<const CSqlStatement::Value> values) const
{
    const std::size_t columns = m_Types.size();
    // A list that does not split into whole rows is refused: 7 values over 3 columns leaves a
    // partial row.
    if (columns == 0 || values.size() % columns != 0)
        return false;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const unsigned type = m_Types[i % columns];
        const CSqlStatement::Value& value = values[i];
        if (const qint64* number = std::get_if<qint64>(&value))
        {
            // An integer fits any real column or int8, and an int4 or int2 column only within its
            // range: 40000 fits int4 but not int2.
            const bool fits = IsReal(type) || type == Int8 ||
                              (type == Int4 && *number >= std::numeric_limits<qint32>::min() &&
                               *number <= std::numeric_limits<qint32>::max()) ||
                              (type == Int2 && *number >= std::numeric_limits<qint16>::min() &&
                               *number <= std::numeric_limits<qint16>::max());
            if (!fits)
                return false;
        }
        else if (std::holds_alternative<double>(value) ? !IsReal(type)
                 : std::holds_alternative<QString>(value)
                     ? !IsText(type)
                     : !(IsInteger(type) || IsReal(type) || IsText(type)))
            return false;
    }
    return true;
}

void CServerCopyIn::Append(QByteArray& out, const CSqlStatement::Value& value, unsigned type) const
{
    if (std::holds_alternative<std::monostate>(value))
    {
        // A length of -1 marks a null field, with no bytes after it.
        Put(out, qint32(-1)); // null
        return;
    }
    if (const QString* text = std::get_if<QString>(&value))
    {
        // This reserves UTF-8's largest size after a 4-byte length slot and encodes straight into
        // the buffer. It then writes the real length into the slot and cuts off the unused tail.
        const qsizetype at = out.size();
        QStringEncoder utf8(QStringEncoder::Utf8);
        out.resize(at + 4 + utf8.requiredSpace(text->size()));
        char* const start = out.data() + at + 4;
        char* const end = utf8.appendToBuffer(start, *text);
        qToBigEndian(qint32(end - start), out.data() + at);
        out.truncate(end - out.constData());
        return;
    }
    const qint64* integer = std::get_if<qint64>(&value);
    // An integer is turned into a real as well, because Fits lets an integer go to a float4 or
    // float8 column.
    const double real = integer ? double(*integer) : std::get<double>(value);
    switch (type)
    {
    case Int2:
        Put(out, qint32(2));
        Put(out, qint16(*integer));
        break;
    case Int4:
        Put(out, qint32(4));
        Put(out, qint32(*integer));
        break;
    case Int8:
        Put(out, qint32(8));
        Put(out, qint64(*integer));
        break;
    case Float4:
        PutReal<float, quint32>(out, float(real));
        break;
    // Float8 columns land here.
    default:
        PutReal<double, quint64>(out, real);
        break;
    }
}

bool CServerCopyIn::Run(pg_conn* connection, const QByteArray& copyText,
                        std::span<const CSqlStatement::Value> values, QString* reason,
                        QString* code) const
{
    using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;
    const Result started(PQexec(connection, copyText.constData()), &PQclear);
    // Without the COPY IN state the statement failed, and its reason and code are taken from the
    // server.
    if (!started || PQresultStatus(started.get()) != PGRES_COPY_IN)
    {
        TakeServerFailure(connection, started.get(), reason, code);
        return false;
    }
    const auto send = [connection](QByteArray& piece)
    {
        const bool sent = PQputCopyData(connection, piece.constData(), int(piece.size())) == 1;
        piece.clear(); // keeps its room
        return sent;
    };
    QByteArray piece;
    piece.reserve(PieceBytes + 4096);
    // This is the 11-byte signature of the binary format; its last byte is zero, so the length is
    // given explicitly.
    piece.append("PGCOPY\n\377\r\n\0", 11);
    Put(piece, qint32(0)); // flags
    Put(piece, qint32(0)); // no header extension
    const std::size_t columns = m_Types.size();
    bool sent = true;
    // Each row starts with its field count. A piece is sent once it reaches PieceBytes, so it may
    // overrun by one row, which the extra 4096 bytes reserved absorb.
    for (std::size_t first = 0; sent && first < values.size(); first += columns)
    {
        Put(piece, qint16(columns));
        for (std::size_t column = 0; column < columns; ++column)
            Append(piece, values[first + column], m_Types[column]);
        if (piece.size() >= PieceBytes)
            sent = send(piece);
    }
    if (sent)
    {
        Put(piece, qint16(-1)); // the end of the rows
        sent = send(piece) && PQputCopyEnd(connection, nullptr) == 1;
    }
    // The outcome, and libpq's queue emptied for the next statement.
    bool ok = sent;
    bool told = false;
    // Every result must be read until libpq returns null, or the next statement on this connection
    // would fail.
    while (PGresult* raw = PQgetResult(connection))
    {
        const Result result(raw, &PQclear);
        const ExecStatusType status = PQresultStatus(raw);
        if (status == PGRES_COPY_IN) // the rows never reached their end: give up the copy
        {
            if (PQputCopyEnd(connection, "the rows could not be sent") != 1)
                break; // the connection is gone
            continue;
        }
        // Only the first failure is recorded, so later results cannot overwrite its reason.
        if (status != PGRES_COMMAND_OK && !told)
        {
            TakeServerFailure(connection, raw, reason, code);
            ok = false;
            told = true;
        }
    }
    // If sending failed and the server sent no failed result, the connection's own message gives
    // the reason.
    if (!ok && !told)
        TakeServerFailure(connection, nullptr, reason, code);
    return ok;
}
