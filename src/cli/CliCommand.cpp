#include "cli/CliCommand.h"

#include "common/Prompter.h"
#include "model_edit/ApplicationState.h"

#include <cstdio>

bool CCliCommand::OpenDatabases(CApplicationState& state, bool libraries)
{
    if (libraries ? state.OpenDatabases() : state.OpenModelDatabase())
        return true;
    CPrompter::Message(QStringLiteral("Unable to initialize the database"));
    return false;
}

void CCliCommand::Print(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

int CCliCommand::UsageError(const char* usage)
{
    CPrompter::Message(QStringLiteral("usage: quillon [--data DIR] ") + QString::fromUtf8(usage),
                       CPrompter::Icon::Error);
    return 2;
}
