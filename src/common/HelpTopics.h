/*
 * Builds the addresses of the pages the program opens in the compiled help file helpoutput.chm.
 * Page turns a page name into an address inside that file, and each constant below holds the
 * address of one page.
 */
#pragma once

#include <QString>

// Every help topic the program opens, as the help file names its pages (the pages' names,
// misspellings included, are the help file's own).
namespace HelpTopics
{
inline QString Page(const char* page)
{
    // The page name is used as it stands, spaces and capitals kept: Page("SYSTEM") gives
    // "helpoutput.chm::/SYSTEM.html".
    return QStringLiteral("helpoutput.chm::/") + QLatin1String(page) + QStringLiteral(".html");
}
// As inline variables, each address is built once, at static initialisation, and is one object
// shared by every file that includes this header.
inline const QString AccidentInfo = Page("ACCIDENT INFO");
inline const QString AccidentRates = Page("ACCIDENT RATES");
inline const QString AddAccident = Page("ADD ACCIDENT");
inline const QString AddEvent = Page("ADD EVENT");
inline const QString AddFunction = Page("ADD FUNCTION");
inline const QString AddHazard = Page("ADD HAZARD");
inline const QString AddNewSystem = Page("ADD NEW SYSTEM");
inline const QString AddSubsystem = Page("ADD SUBSYSTEM");
inline const QString CollectiveRisks = Page("COLLECTIVE RISKS");
inline const QString CompareVersions = Page("COMPARE VERSIONS");
// The constant's name follows the page name letter for letter, so a search for the page name also
// finds the constant.
inline const QString DispalyPage = Page("DISPALY PAGE");
inline const QString EventTreeView = Page("EVENT TREE VIEW");
inline const QString FaultTrees = Page("FAULT TREES");
inline const QString LeftView = Page("LEFT VIEW");
inline const QString MainWindow = Page("MAIN WINDOW");
inline const QString MianScreenWithResults = Page("MIAN SCREEN WITH RESULTS");
inline const QString OpenSystem = Page("OPEN SYSTEM");
inline const QString RecoverEventOrAccident = Page("RECOVER EVENT OR ACCIDENT");
inline const QString RecoverHazard = Page("RECOVER HAZARD");
inline const QString RecoverSubsystemOrFunction = Page("RECOVER SUBSYSTEM OR FUNCTION");
inline const QString RecoverSysetm = Page("RECOVER SYSETM");
inline const QString ResultOutput = Page("RESULT OUTPUT");
inline const QString System = Page("SYSTEM");
inline const QString SystemComponents = Page("SYSTEM COMPONENTS");
inline const QString TeamStore = Page("TEAM STORE");
inline const QString Uncertainty = Page("UNCERTAINTY");
} // namespace HelpTopics
