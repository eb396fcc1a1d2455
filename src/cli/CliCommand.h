#pragma once

#include <QStringList>

#include <functional>

class CApplicationState;

// One command of the quillon program. Each command lives in its own file, which defines a
// `const CCliCommand g_<Name>Command`, and is listed by one line in main.cpp's table.
struct CCliCommand
{
    const char* name;  // the word on the command line
    const char* usage; // its arguments, for the usage text ("run NAME [--version N]")
    // Runs the command with the arguments after its name (the data folder is already set);
    // returns the exit status.
    int (*run)(const QStringList& args);
    // Whether the command draws (fonts, pictures) and so needs the GUI side of Qt, which costs
    // start-up time the others should not pay.
    bool needsGui = false;

    // The exit status of every command when a database (a file or the server) cannot be opened
    // or read in full: no result, no verdict, no document.
    static constexpr int StoreFailed = 2;

    // Opens both databases of the data folder (or the model database alone, without
    // libraries); on failure shows the store's messages and "Unable to initialize the
    // database", and returns false (the caller exits with StoreFailed).
    static bool OpenDatabases(CApplicationState& state, bool libraries = true);
    // Makes the stores as init does (CDataFolder::Init, fill as there). On a server, which must
    // be reached first, a connection that fails is a store that cannot be opened. Returns the
    // exit status: 0, StoreFailed, or 1 when the stores are refused (they exist already).
    static int InitStores(const std::function<bool()>& fill = {});
    // Reads the value text of a whole-number option (--samples) into value when it is one from
    // low to high; otherwise shows which option, the value given and the range it takes, and
    // returns false.
    static bool ReadWholeNumber(const QString& option, const QString& text, qint64 low, qint64 high,
                                qint64& value);
    // Shows "usage: quillon [--data DIR] " and the usage text as an error; returns 2.
    static int UsageError(const char* usage);
    // Writes one line of the command's output to stdout.
    static void Print(const QString& line);
};
