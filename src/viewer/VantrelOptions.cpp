/*
 * Turns the command line into a CVantrelOptions. Parse walks the arguments once and takes a
 * directory or screenshot value either from the next argument or after '='. It makes each value
 * absolute against the working directory, and fills in the default folders only after the loop, so
 * a folder given explicitly wins over the default under either base. Help, version and unknown
 * arguments end parsing at once with text in *error. MakeUserFolders acts on a parsed result and
 * creates folders only when --user-data was given.
 */
#include "viewer/VantrelOptions.h"

#include <QDir>
#include <QStandardPaths>

#include "BuildConfig.h"

QString CVantrelOptions::Usage()
{
    return QStringLiteral(
        "Usage: Vantrel [--user-data] [--cause-code-dir DIR] [--railroad-dir DIR]\n"
        "               [--dump] [--screenshot FILE]\n"
        "       Vantrel --version\n"
        "  --user-data           the folders under $XDG_DATA_HOME/quillon, made on "
        "first use\n"
        "  --cause-code-dir DIR  cause-code workbooks (default \"Cause Code "
        "Excel\")\n"
        "  --railroad-dir DIR    railroad workbooks (default \"RailRoad\")\n"
        "  --dump                print the scanned records and exit\n"
        "  --screenshot FILE     write a PNG of the window after the scan and "
        "exit\n");
}

bool CVantrelOptions::Parse(const QStringList& arguments, CVantrelOptions* options, QString* error,
                            bool* helpAsked)
{
    CVantrelOptions result;
    bool causeCodeDirGiven = false;
    bool railroadDirGiven = false;
    if (helpAsked)
        *helpAsked = false;
    // Starts at 1 to skip the program name; a later repeat of an option overwrites the earlier
    // one.
    for (qsizetype k = 1; k < arguments.size(); ++k)
    {
        const QString& arg = arguments[k];
        QString name = arg;
        QString value;
        bool hasValue = false;
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        // Only "--" arguments split at '=', and only when '=' is not the first character:
        // "--railroad-dir=Rails" gives name "--railroad-dir" and value "Rails". The flags below
        // compare the whole argument, so "--dump=1" counts as unknown.
        if (arg.startsWith(QLatin1String("--")) && eq > 0)
        {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
            hasValue = true;
        }
        const bool isDir =
            name == QLatin1String("--cause-code-dir") || name == QLatin1String("--railroad-dir");
        if (isDir || name == QLatin1String("--screenshot"))
        {
            if (!hasValue)
            {
                if (k + 1 >= arguments.size())
                {
                    *error =
                        QStringLiteral("%1 needs a %2\n")
                            .arg(name, isDir ? QStringLiteral("folder") : QStringLiteral("file")) +
                        Usage();
                    return false;
                }
                // The value is consumed here, so the loop's own increment then moves past it.
                value = arguments[++k];
            }
            if (!isDir)
            {
                result.Screenshot = QDir::current().absoluteFilePath(value);
                continue;
            }
            const QString dir = QDir::current().absoluteFilePath(value);
            const bool causeCode = name == QLatin1String("--cause-code-dir");
            (causeCode ? result.CauseCodeDir : result.RailroadDir) = dir;
            (causeCode ? causeCodeDirGiven : railroadDirGiven) = true;
        }
        else if (arg == QLatin1String("--dump"))
            result.Dump = true;
        else if (arg == QLatin1String("--user-data"))
            result.UserData = true;
        else if (arg == QLatin1String("--version"))
        {
            if (helpAsked)
                *helpAsked = true;
            *error = QStringLiteral("Vantrel " QUILLON_VERSION "\n");
            return false;
        }
        else if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
        {
            if (helpAsked)
                *helpAsked = true;
            *error = Usage();
            return false;
        }
        else
        {
            *error = QStringLiteral("Unknown argument: %1\n").arg(arg) + Usage();
            return false;
        }
    }
    // The base is decided only after every argument is seen, so --user-data takes effect wherever
    // it appears on the line.
    const QDir base =
        result.UserData
            ? QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                  .filePath(QStringLiteral(QUILLON_USER_DATA_NAME))
            : QDir::current();
    // Only folders not given are defaulted, so "--cause-code-dir X --user-data" keeps X and puts
    // only the railroad folder under the per-user base.
    if (!causeCodeDirGiven)
        result.CauseCodeDir = base.filePath(QStringLiteral("Cause Code Excel"));
    if (!railroadDirGiven)
        result.RailroadDir = base.filePath(QStringLiteral("RailRoad"));
    *options = result;
    // *options is written only here, on success; every failure path leaves it untouched and writes
    // through error, which must not be null.
    return true;
}

bool CVantrelOptions::MakeUserFolders(QString* error) const
{
    if (!UserData)
        return true;
    for (const QString& dir : {CauseCodeDir, RailroadDir})
    {
        // mkpath also succeeds when the folder already exists, so every later start with
        // --user-data passes this loop.
        if (!QDir().mkpath(dir))
        {
            *error = QStringLiteral("Cannot create the folder %1.\n").arg(dir);
            return false;
        }
    }
    return true;
}
