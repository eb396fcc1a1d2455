#include "common/StreamPrompter.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstring>

CStreamPrompter::CStreamPrompter(std::FILE* stream, bool answer)
    : m_Stream(stream), m_Answer(answer)
{
}

void CStreamPrompter::ShowMessage(const QString& text, Icon, const QString&)
{
    Write("message: ", text);
}

bool CStreamPrompter::AskQuestion(const QString& text, const QString&)
{
    Write("question: ", text + (m_Answer ? QStringLiteral(" -> Yes") : QStringLiteral(" -> No")));
    return m_Answer;
}

void CStreamPrompter::ShowStatus(const QString& text)
{
    Write("status: ", text);
}

void CStreamPrompter::Write(const char* prefix, const QString& text)
{
    // A text of several lines is printed as they are, the lines after the first indented under
    // the first, so that every message still begins with its prefix and a reader can tell
    // where the next begins.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = text.split(breaks);
    const QByteArray indent(qsizetype(std::strlen(prefix)), ' ');
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i)
        out += (i == 0 ? QByteArray(prefix) : indent) + lines[i].toUtf8() + '\n';
    std::fwrite(out.constData(), 1, size_t(out.size()), m_Stream);
    std::fflush(m_Stream);
}

// The prompter of a program that installed none: its texts still reach stderr.
CPrompter& CPrompter::Fallback()
{
    static CStreamPrompter prompter;
    return prompter;
}
