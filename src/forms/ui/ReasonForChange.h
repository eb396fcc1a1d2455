#pragma once

#include <QString>

class CFormRows;
class QLineEdit;

// The "Reason for change" row of the entry forms: optional, kept with the saved change in the
// change history.
namespace ReasonForChange
{
QLineEdit* AddRow(CFormRows& rows);
// The reason as typed, without surrounding blanks; empty when none.
QString Of(const QLineEdit* edit);
} // namespace ReasonForChange
