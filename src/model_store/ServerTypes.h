#pragma once

// The server's identifiers (pg_type.oid) of the column types the store reads and writes in the
// server's binary format.
namespace ServerType
{
enum : unsigned
{
    Bool = 16,
    Name = 19,
    Int8 = 20,
    Int2 = 21,
    Int4 = 23,
    Text = 25,
    Float4 = 700,
    Float8 = 701,
    Bpchar = 1042,
    Varchar = 1043,
};

// A column of text (the catalogue's name columns included).
inline bool IsText(unsigned type)
{
    return type == Text || type == Varchar || type == Name || type == Bpchar;
}
} // namespace ServerType
