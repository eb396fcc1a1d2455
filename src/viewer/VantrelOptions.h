#pragma once

#include <QString>
#include <QStringList>

// Vantrel [--user-data] [--cause-code-dir DIR] [--railroad-dir DIR] [--dump | --screenshot FILE]
struct CVantrelOptions
{
    // Both default to folders of the working directory, or with --user-data of the per-user
    // folder $XDG_DATA_HOME/quillon.
    QString CauseCodeDir; // default "Cause Code Excel"
    QString RailroadDir;  // default "RailRoad"
    bool UserData = false;
    bool Dump = false;
    QString Screenshot; // PNG of the dialog, written after the scan; then the program ends

    // arguments include the program name first. False with a message in *error (which is the
    // usage text or the version line alone when help or the version was asked for, with
    // *helpAsked set).
    static bool Parse(const QStringList& arguments, CVantrelOptions* options, QString* error,
                      bool* helpAsked = nullptr);
    static QString Usage();
    // With --user-data, makes the per-user folders on first use, so the analyst finds where the
    // workbooks go. False with a message in *error when one cannot be made.
    bool MakeUserFolders(QString* error) const;
};
