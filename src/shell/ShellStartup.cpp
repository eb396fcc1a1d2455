/*
 * Reads the command line into Options, then Run prepares the data folder or database server, the
 * prompter, the optional splash, the databases and the main window. After that it carries out the
 * scripted steps in a fixed order: open a system by name, select a tree item, run, show the
 * uncertainty analysis, and take the screenshot last. OpenByName and SelectByName both work on the
 * system tree held by the application state. Each returns false instead of failing, so Run prints
 * a line to stderr and goes on with the next step. Run's exit code is the event loop's, or the
 * screenshot's result when the loop ended with zero.
 */
#include "shell/ShellStartup.h"

#include "common/CommandIds.h"
#include "common/DataPaths.h"
#include "common/Prompter.h"
#include "common/ui/ShellIcons.h"
#include "common/ui/TabView.h"
#include "event_tree_views/ui/EventTreeView.h"
#include "model_edit/DataFolder.h"
#include "model_store/ModelDatabase.h"
#include "shell/FlashWindow.h"
#include "shell/GuiPrompter.h"
#include "shell/LeftView.h"
#include "shell/MainFrame.h"
#include "shell/ModelsFollower.h"
#include "shell/QuillonToolSetApp.h"
#include "shell/commands/ConnectDatabaseCommand.h"
#include "shell/commands/ShellCommands.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>
#include <QTimer>

#include "BuildConfig.h"

#include <cstdio>

CShellStartup::Options CShellStartup::Parse(const QApplication& app)
{
    // QCommandLineParser::process prints and exits the process for --help, --version or an unknown
    // option, so nothing after it runs in those cases.
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Toravin Model Vozezur"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption noSplash(QStringLiteral("no-splash"),
                                      QStringLiteral("Start without the splash window."));
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("Folder holding Data/ and EventTree/."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption userData(
        QStringLiteral("user-data"),
        QStringLiteral("Use the per-user data folder, made on first use (--data wins)."));
    const QCommandLineOption open(QStringLiteral("open"), QStringLiteral("Open the system NAME."),
                                  QStringLiteral("NAME"));
    const QCommandLineOption run(QStringLiteral("run"), QStringLiteral("Run the opened system."));
    const QCommandLineOption uncertainty(
        QStringLiteral("uncertainty"),
        QStringLiteral("Show the uncertainty analysis of the opened system (Report > "
                       "Uncertainty Analysis...)."));
    const QCommandLineOption select(
        QStringLiteral("select"),
        QStringLiteral("Select the tree item NAME and show its event tree diagram."),
        QStringLiteral("NAME"));
    const QCommandLineOption shot(QStringLiteral("screenshot"),
                                  QStringLiteral("Write a PNG of the main window and end."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption database(
        QStringLiteral("database"),
        QStringLiteral("A PostgreSQL database (libpq connection URI) instead of the data folder's "
                       "files; default: $QUILLON_DATABASE."),
        QStringLiteral("URL"));
    parser.addOptions({noSplash, data, userData, database, open, run, uncertainty, select, shot});
    parser.process(app);

    Options options;
    // A screenshot run also skips the splash, whose exec() would otherwise hold up the scripted
    // start until it closes.
    options.splash = !parser.isSet(noSplash) && !parser.isSet(shot);
    options.dataDir = parser.value(data);
    options.userData = parser.isSet(userData);
    // An explicit --database wins, even when its value is empty; otherwise the environment
    // variable is used, which gives an empty string when unset.
    options.database =
        parser.isSet(database) ? parser.value(database) : qEnvironmentVariable("QUILLON_DATABASE");
    options.openName = parser.value(open);
    options.run = parser.isSet(run);
    options.uncertainty = parser.isSet(uncertainty);
    options.selectName = parser.value(select);
    options.screenshot = parser.value(shot);
    return options;
}

// Takes the first system of each name from the store and compares names exactly, so the first
// matching entry wins. After OpenSystem, the tree's last top-level item is made current.
bool CShellStartup::OpenByName(CQuillonToolSetApp& state, const QString& name)
{
    CSystemList systems;
    // A missing tree or a failed store read gives the same false as an unknown name.
    if (!state.m_pSystemTree || !state.m_pModelStore->GetFirstSystemOfEachName(systems, 0))
        return false;
    for (const CSystem& s : systems)
    {
        if (s.Sys_Name != name)
            continue;
        CLeftView* tree = state.m_pSystemTree;
        tree->OpenSystem(s.Sys_ID, s.Sys_Name);
        if (tree->topLevelItemCount() > 0)
            tree->setCurrentItem(tree->topLevelItem(tree->topLevelItemCount() - 1));
        return true;
    }
    return false;
}

// findItems searches item texts in column 0 through the whole tree, and the first exact match in
// tree order becomes current.
bool CShellStartup::SelectByName(CQuillonToolSetApp& state, const QString& name)
{
    CLeftView* tree = state.m_pSystemTree;
    const auto found = tree ? tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive)
                            : QList<QTreeWidgetItem*>();
    if (found.isEmpty())
        return false;
    tree->setCurrentItem(found.first());
    CTabView* tabs = state.m_pEventTreeTabs;
    // Tab 0 is brought forward only when it really holds the diagram view, so a different view at
    // that index is left alone.
    if (tabs && tabs->GetView(0) == static_cast<QWidget*>(state.m_pDiagramView))
        tabs->SetActiveView(0);
    return true;
}

int CShellStartup::Run(QApplication& app)
{
    QApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QApplication::setApplicationName(QStringLiteral("QuillonToolSet"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLON_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillon.QuillonToolSet"));
    QApplication::setWindowIcon(CShellIcons::ProgramIcon());
    const Options options = Parse(app);
    // --data takes precedence over --user-data; with neither, the root is not set here.
    if (!options.dataDir.isEmpty())
        CDataPaths::SetRoot(options.dataDir);
    else if (options.userData)
        CDataPaths::SetRoot(CDataPaths::UserDataDir());
    // Set even when empty, so the command line or the environment decides first.
    CDataPaths::SetDatabaseServer(options.database);
    // Where File > Connect to Database... was last connected, unless the command line says.
    if (options.dataDir.isEmpty() && !options.userData && options.database.isEmpty() &&
        !CConnectDatabaseCommand::Remembered().isEmpty())
        CConnectDatabaseCommand::Apply(CConnectDatabaseCommand::Remembered());

    CGuiPrompter prompter;
    // A screenshot run is marked unattended before anything can prompt.
    prompter.SetUnattended(!options.screenshot.isEmpty());
    // The scope lives until Run returns, which is after app.exec(), so it covers the whole
    // session.
    CScopedPrompter scope(&prompter);
    // Only a --user-data run without --data initialises the per-user folder; a failure there ends
    // with exit code 1.
    if (options.dataDir.isEmpty() && options.userData && !CDataFolder::InitIfNew())
        return 1;

    if (options.splash)
    {
        CFlashWindow splash;
        splash.exec();
    }

    // The frame takes the state by reference and is declared after it, so it is destroyed first.
    CQuillonToolSetApp state;
    if (!state.InitDatabases())
        return 1;
    CMainFrame frame(state);
    if (!frame.Create())
        return 1;
    // Commands are installed only after Create succeeds, because they are given the built frame.
    CShellCommands::InstallAll(state, frame);
    // On a server, another analyst's committed change refreshes the open system's tree at once
    // and the status bar names the system.
    state.m_pModelsFollower->WatchStore();
    prompter.SetMainWindow(&frame);
    // Where the models are: a server is named in the title (never with its password).
    frame.setWindowTitle(CMainFrame::TitleBase());
    CPrompter::Status(QStringLiteral("Enter New System Details Here..................."));
    // In a read-only session, the read-only text replaces the opening status.
    if (state.m_Session.ReadOnly())
        CPrompter::Status(CMainFrame::ReadOnlyText());

    if (!options.screenshot.isEmpty())
    {
        // No window manager maximises under a virtual display: take the whole screen.
        if (QScreen* screen = QApplication::primaryScreen())
            frame.setGeometry(screen->availableGeometry());
        frame.show();
    }
    else
    {
        frame.showMaximized();
    }
    // Without this pass, the system opened next would be laid into a window that has no geometry
    // yet.
    QApplication::processEvents(); // lay the window out before a system is opened into it

    // Failures of the scripted steps are reported but never stop start-up; --run's result is not
    // checked, --uncertainty's is.
    if (!options.openName.isEmpty() && !OpenByName(state, options.openName))
        std::fprintf(stderr, "QuillonToolSet: no system named \"%s\"\n",
                     qPrintable(options.openName));
    if (!options.selectName.isEmpty() && !SelectByName(state, options.selectName))
        std::fprintf(stderr, "QuillonToolSet: no tree item \"%s\"\n",
                     qPrintable(options.selectName));
    if (options.run)
        frame.ExecuteCommand(CommandId::Run);
    if (options.uncertainty && !frame.ExecuteCommand(CommandId::UncertaintyAnalysis))
        std::fprintf(stderr, "QuillonToolSet: no system version picked for the uncertainty "
                             "analysis\n");

    // The lambda captures shotResult by reference; this is valid because it can only fire inside
    // app.exec(), before Run returns.
    int shotResult = 0;
    if (!options.screenshot.isEmpty())
    {
        // Let the window be laid out and painted before it is grabbed.
        QTimer::singleShot(1500, &frame,
                           [&]
                           {
                               shotResult = frame.grab().save(options.screenshot, "PNG") ? 0 : 1;
                               if (shotResult != 0)
                                   std::fprintf(stderr, "QuillonToolSet: cannot write %s\n",
                                                qPrintable(options.screenshot));
                               QApplication::quit();
                           });
    }
    const int result = app.exec();
    // A nonzero loop result wins; otherwise a failed save gives 1.
    return result != 0 ? result : shotResult;
}
