#pragma once

#include <QString>

// Where the program's files live. Everything is relative to one data folder, which is the
// working directory unless a program sets another (quillon --data DIR).
class CDataPaths
{
public:
    static void SetRoot(const QString& root);
    static QString Root();
    // Whether a data folder was named (SetRoot with a folder), rather than the working folder
    // taken for want of one.
    static bool RootChosen();

    // A PostgreSQL connection URI: both stores are that server database's instead of the data
    // folder's files (pictures and reports stay in the data folder). Empty: the files.
    static void SetDatabaseServer(const QString& url);
    static QString DatabaseServer();
    // Where each store opens: the server, or its file.
    static QString ModelStoreLocation();
    static QString HistoryStoreLocation();

    static QString DataDir();                          // <root>/Data
    static QString ModelDatabasePath();                // <root>/Data/Quillon.mdb
    static QString HistoryDatabasePath();              // <root>/Data/QuillonHistory.mdb
    static QString EventTreeDir();                     // <root>/EventTree
    static QString EventTreePicturePath(int hazardId); // <root>/EventTree/<id>.bmp
    static QString ReportsDir();                       // <root>/Reports
    // Makes a folder and the folders above it. False when that fails, with a reason that names
    // the folder and says why (a file in the way, no permission).
    static bool MakeFolder(const QString& folder, QString* error);
    // The per-user data folder, $XDG_DATA_HOME/quillon (~/.local/share/quillon by default).
    static QString UserDataDir();
    // The folder of help pages: QUILLON_HELP_DIR, else HelpDirFor(the program's folder).
    static QString HelpDir();
    // The first folder of help pages that exists: where an installation puts them beside
    // programDir (../share/quillon/help), help/ in programDir, then the sources' help/.
    static QString HelpDirFor(const QString& programDir);
};
