/*
 * Records every prompt in entries in call order, together with its kind, icon and caption.
 * Questions are answered from the front of the answers queue. The text queries filter entries by
 * kind. m_Scope is constructed with this object, which is how the prompter installs itself for as
 * long as it lives.
 */
#include "RecordingPrompter.h"

#include <QStringList>

CRecordingPrompter::CRecordingPrompter() : m_Scope(this) {}

CRecordingPrompter::~CRecordingPrompter() = default;

void CRecordingPrompter::ShowMessage(const QString& text, Icon icon, const QString& caption)
{
    entries.append({Kind::Message, text, icon, caption});
}

bool CRecordingPrompter::AskQuestion(const QString& text, const QString& caption)
{
    entries.append({Kind::Question, text, Icon::Question, caption});
    // Each question uses up one queued answer; an empty queue answers false (No).
    return answers.isEmpty() ? false : answers.takeFirst();
}

void CRecordingPrompter::ShowStatus(const QString& text)
{
    // Status texts are recorded with the Information icon and no caption.
    entries.append({Kind::Status, text, Icon::Information, QString()});
}

void CRecordingPrompter::QueueAnswers(std::initializer_list<bool> list)
{
    for (bool a : list)
        answers.append(a);
}

QStringList CRecordingPrompter::TextsOf(Kind kind) const
{
    QStringList out;
    for (const Entry& e : entries)
        if (e.kind == kind)
            out << e.text;
    return out;
}

QStringList CRecordingPrompter::Messages() const
{
    return TextsOf(Kind::Message);
}

QStringList CRecordingPrompter::Questions() const
{
    return TextsOf(Kind::Question);
}

QStringList CRecordingPrompter::StatusTexts() const
{
    return TextsOf(Kind::Status);
}

QStringList CRecordingPrompter::MessageFirstLines() const
{
    QStringList lines;
    for (const QString& text : Messages())
        lines.append(text.section(u'\n', 0, 0));
    return lines;
}
