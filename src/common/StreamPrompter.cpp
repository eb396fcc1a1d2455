#include "common/StreamPrompter.h"

#include "common/TextLine.h"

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
    const QByteArray line = prefix + CTextLine::OneLine(text).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), m_Stream);
    std::fflush(m_Stream);
}

// The prompter of a program that installed none: its texts still reach stderr.
CPrompter& CPrompter::Fallback()
{
    static CStreamPrompter prompter;
    return prompter;
}
