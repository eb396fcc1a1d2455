/*
 * Starts the program either as a console dump or as the dialog. Options are parsed and user
 * folders made before any application object exists. The dump then runs under a QCoreApplication
 * with no display, and the dialog under a QApplication with a message-box prompter made current
 * while it runs. With a screenshot path, the dialog selects its first items, saves a grab of
 * itself as PNG and closes.
 */
#include "viewer/SpreadsheetScanner.h"
#include "viewer/VantrelDump.h"
#include "viewer/VantrelOptions.h"
#include "viewer/ViewerPrompter.h"
#include "viewer/ui/MessageBoxViewerPrompter.h"
#include "viewer/ui/VantrelDlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace
{
// Each argument is decoded from the local 8-bit encoding.
QStringList Arguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int k = 0; k < argc; ++k)
        arguments.append(QString::fromLocal8Bit(argv[k]));
    return arguments;
}

int Dump(const CVantrelOptions& options)
{
    // The records go with the process: freeing a large scan string by string would cost a
    // tenth of the whole run, for nothing.
    static CSpreadsheetScanner* const scanner =
        new CSpreadsheetScanner(options.CauseCodeDir, options.RailroadDir);
    scanner->ScanSpreadsheets();
    // The exit code is 0 when the dump is written and 1 otherwise.
    return CVantrelDump::Write(*scanner, stdout) ? 0 : 1;
}
} // namespace

int main(int argc, char* argv[])
{
    CVantrelOptions options;
    QString error;
    bool helpAsked = false;
    {
        // The dump needs no display; decide before any application object exists.
        if (!CVantrelOptions::Parse(Arguments(argc, argv), &options, &error, &helpAsked))
        {
            // Help text goes to stdout with exit code 0; a parse error goes to stderr with exit
            // code 2.
            std::fputs(error.toLocal8Bit().constData(), helpAsked ? stdout : stderr);
            return helpAsked ? 0 : 2;
        }
        if (!options.MakeUserFolders(&error))
        {
            std::fputs(error.toLocal8Bit().constData(), stderr);
            return 1;
        }
    }
    if (options.Dump)
    {
        QCoreApplication app(argc, argv);
        return Dump(options);
    }

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillon.Vantrel"));
    CMessageBoxViewerPrompter prompter;
    CViewerPrompter::SetCurrent(&prompter);
    int rc = 0;
    {
        CVantrelDlg dialog(options.CauseCodeDir, options.RailroadDir);
        dialog.InitDialog();
        if (!options.Screenshot.isEmpty())
        {
            dialog.SelectFirstItems();
            // Let the dialog be laid out and painted before it is grabbed.
            QTimer::singleShot(500, &dialog,
                               [&]
                               {
                                   // Runs inside exec's event loop. rc is captured by reference,
                                   // so a failed save becomes the exit code, and the dialog closes
                                   // either way.
                                   if (!dialog.grab().save(options.Screenshot, "PNG"))
                                   {
                                       std::fprintf(stderr, "Vantrel: cannot write %s\n",
                                                    qPrintable(options.Screenshot));
                                       rc = 1;
                                   }
                                   dialog.done(QDialog::Accepted);
                               });
        }
        dialog.exec();
    }
    // The dialog was destroyed at the end of its scope, so the prompter is unset before it goes
    // out of scope as well.
    CViewerPrompter::SetCurrent(nullptr);
    return rc;
}
