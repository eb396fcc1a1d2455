#pragma once

#include "common/Prompter.h"

#include <cstdio>

// Prints messages as "message: TEXT" and status texts as "status: TEXT"; a text of several
// lines goes on as lines indented under its first. Questions are answered with a fixed answer
// (No unless told otherwise), so that scripts never hang on a prompt.
class CStreamPrompter : public CPrompter
{
public:
    explicit CStreamPrompter(std::FILE* stream = stderr, bool answer = false);

    void ShowMessage(const QString& text, Icon icon, const QString& caption) override;
    bool AskQuestion(const QString& text, const QString& caption) override;
    void ShowStatus(const QString& text) override;

private:
    void Write(const char* prefix, const QString& text);

    std::FILE* m_Stream;
    bool m_Answer;
};
