#include "cli/CliCommand.h"

#include "common/DataPaths.h"
#include "common/Prompter.h"

#include "BuildConfig.h"

#include <QGuiApplication>

#include <csignal>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// The commands, each defined in its own file as g_<Name>Command. Add a command with one line.
#define QUILLON_CLI_COMMANDS(X)                                                                    \
    X(Init)                                                                                        \
    X(Systems)                                                                                     \
    X(Demo)                                                                                        \
    X(Run)                                                                                         \
    X(Report)                                                                                      \
    X(Check)                                                                                       \
    X(Export)                                                                                      \
    X(Import)                                                                                      \
    X(Diff)                                                                                        \
    X(Uncertainty)                                                                                 \
    X(Importance)                                                                                  \
    X(Fta)                                                                                         \
    X(NewVersion)                                                                                  \
    X(Log)                                                                                         \
    X(HazardLog)                                                                                   \
    X(Status)                                                                                      \
    X(Measure)                                                                                     \
    X(Grant)                                                                                       \
    X(Migrate)

#define QUILLON_DECLARE_COMMAND(Name) extern const CCliCommand g_##Name##Command;
#define QUILLON_LIST_COMMAND(Name) &g_##Name##Command,
QUILLON_CLI_COMMANDS(QUILLON_DECLARE_COMMAND)

namespace
{
const CCliCommand* const kCommands[] = {QUILLON_CLI_COMMANDS(QUILLON_LIST_COMMAND)};

QString Usage()
{
    QString text = QStringLiteral("usage: quillon [--data DIR | --user-data] [--database URL] "
                                  "COMMAND\n"
                                  "       quillon --version\ncommands:");
    for (const CCliCommand* command : kCommands)
        text += QStringLiteral("\n  ") + QString::fromUtf8(command->usage);
    return text;
}

QtMessageHandler g_QtHandler = nullptr;

// Qt's note about a missing XDG_RUNTIME_DIR means nothing to a program that never opens a
// window; it would only clutter the messages that scripts read on stderr.
void FilterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    // Qt's driver repeats libpq's words when a connection is cut while it is set up, and Qt
    // then finds nothing open; the store's own message says what happened, naming the server.
    if (type == QtWarningMsg)
    {
        QStringView plain = QStringView(text).trimmed();
        if (plain.startsWith(u'"')) // written with qDebug's quotes
            plain = plain.mid(1);
        for (const char* raw :
             {"no connection to the server", "server closed the connection unexpectedly",
              "QSqlQuery::exec: database not open"})
            if (plain.startsWith(QLatin1String(raw)))
                return;
    }
    if (g_QtHandler)
        g_QtHandler(type, context, text);
}

// The command named on the command line (after the options), before Qt has parsed anything.
const CCliCommand* CommandOf(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
    {
        const QByteArray arg(argv[i]);
        if (arg == "--data" || arg == "--database")
            ++i;
        else if (!arg.startsWith("--"))
        {
            for (const CCliCommand* command : kCommands)
                if (arg == command->name)
                    return command;
            return nullptr;
        }
    }
    return nullptr;
}
} // namespace

int main(int argc, char* argv[])
{
#ifdef __GLIBC__
    // A command builds its lists once and ends: freed memory is kept for the next lists rather
    // than handed back to the system and faulted in again page by page.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    // The report draws its pictures with fonts, which needs the GUI application; the program
    // never shows a window, so it runs the same with or without a display. The other commands
    // start without it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Past a file size limit (ulimit -f) a write fails with EFBIG, which the writers report and
    // clean up after; the signal's default would end the program with no word and a part file.
    std::signal(SIGXFSZ, SIG_IGN);
    g_QtHandler = qInstallMessageHandler(FilterQtMessages);
    const CCliCommand* named = CommandOf(argc, argv);
    const std::unique_ptr<QCoreApplication> app =
        named && named->needsGui ? std::make_unique<QGuiApplication>(argc, argv)
                                 : std::make_unique<QCoreApplication>(argc, argv);
    QStringList args = app->arguments().mid(1);
    // A team's server database instead of the data folder's files; --database wins.
    CDataPaths::SetDatabaseServer(qEnvironmentVariable("QUILLON_DATABASE"));

    while (!args.isEmpty() && args.first().startsWith(QStringLiteral("--")))
    {
        const QString option = args.takeFirst();
        if (option == QStringLiteral("--data") && !args.isEmpty())
        {
            CDataPaths::SetRoot(args.takeFirst());
        }
        else if (option == QStringLiteral("--database") && !args.isEmpty())
        {
            CDataPaths::SetDatabaseServer(args.takeFirst());
        }
        else if (option == QStringLiteral("--user-data"))
        {
            CDataPaths::SetRoot(CDataPaths::UserDataDir());
        }
        else if (option == QStringLiteral("--version"))
        {
            CCliCommand::Print(QStringLiteral("quillon " QUILLON_VERSION));
            return 0;
        }
        else if (option == QStringLiteral("--help"))
        {
            CPrompter::Message(Usage());
            return 0;
        }
        else
        {
            CPrompter::Message(
                QStringLiteral("Unknown or incomplete option %1\n%2").arg(option, Usage()),
                CPrompter::Icon::Warning);
            return 2;
        }
    }
    if (args.isEmpty())
    {
        CPrompter::Message(Usage(), CPrompter::Icon::Warning);
        return 2;
    }
    const QString name = args.takeFirst();
    for (const CCliCommand* command : kCommands)
    {
        if (name == QString::fromUtf8(command->name))
            return command->run(args);
    }
    CPrompter::Message(QStringLiteral("Unknown command %1\n%2").arg(name, Usage()),
                       CPrompter::Icon::Warning);
    return 2;
}
