#include "shell/ShellStartup.h"

#include <QApplication>

#include <csignal>
#include <cstring>

int main(int argc, char* argv[])
{
    // --help and --version only print: they work without a display.
    for (int k = 1; k < argc; ++k)
    {
        for (const char* option : {"--help", "-h", "--help-all", "--version", "-v"})
            if (std::strcmp(argv[k], option) == 0)
                qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Past a file size limit a write fails with a message instead of ending the window.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    return CShellStartup::Run(app);
}
