#pragma once

#include <QByteArray>
#include <QStringList>

// One line of a CSV file (RFC 4180): the fields joined by commas, each quoted where it holds a
// comma, a quote or a line break, with the line end.
QByteArray CsvLine(const QStringList& fields);
