#pragma once

#include "BrokenWrites.h"
#include "ShellFixture.h"

#include "common/DataPaths.h"
#include "forms/ui/ExpEditbox.h"
#include "forms/ui/NumberPairEdit.h"
#include "forms/ui/NumericEditBox.h"
#include "forms/ui/SystemDetailsFields.h"
#include "model_store/DatabaseConnection.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

// What the system forms' tests share: typing into the system fields and reading rows back.
namespace SystemForms
{
struct CTyped
{
    QString name, analyst, approver, mantissa, exponent;
};

// Key presses for a text; characters beyond ASCII arrive with their text, as from a keyboard
// layout or input method that has them.
inline void KeyClicks(QWidget* widget, const QString& text)
{
    for (QChar c : text)
    {
        if (c.unicode() < 0x80)
        {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// Types each text into its box as a user would (the boxes are emptied first).
inline void Type(CSystemDetailsFields* fields, const CTyped& t)
{
    const auto type = [](QLineEdit* edit, const QString& text)
    {
        edit->clear();
        KeyClicks(edit, text);
    };
    type(fields->NameEdit(), t.name);
    type(fields->AnalystEdit(), t.analyst);
    type(fields->ApproverEdit(), t.approver);
    type(fields->Aspl()->Mantissa(), t.mantissa);
    type(fields->Aspl()->Exponent(), t.exponent);
}

inline CTyped Valid(const QString& name = QStringLiteral("Brake"))
{
    return {name, QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("2.5"),
            QStringLiteral("-6")};
}

inline CSystem Row(CTestDatabases& db, int sysId)
{
    CSystemList rows;
    db.Model().GetSystem(rows, sysId);
    return rows.value(0);
}

// The top-level System rows (live and deleted) of a name.
inline int SystemRowCount(CTestDatabases& db, const QString& name)
{
    CSystemList rows;
    db.Model().GetSystemByName(rows, name, 0);
    db.Model().GetDeletedSystemsByName(rows, 0, name);
    return int(rows.size());
}

// The store's message, with the reason the engine gave after it, as the store shows it.
inline QStringList StoreMessagesAsShown(QStringList messages)
{
    for (QString& m : messages)
        if (m.startsWith(CDatabaseConnection::FailureText))
            m = CDatabaseConnection::FailureText;
    return messages;
}
} // namespace SystemForms
