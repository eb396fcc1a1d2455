#pragma once

#include <QString>

#include <functional>

class QWidget;

// The file dialogs of Export System and Import System. Tests answer them through SetAnswer
// instead of a modal dialog.
class CExchangeFileDialog
{
public:
    static inline const QString JsonFilter = QStringLiteral("Model files (*.json)");
    static inline const QString MefFilter = QStringLiteral("Open-PSA MEF files (*.xml)");

    // The file to write; filter is in and out (the chosen one). Empty when cancelled.
    static QString SaveFile(QWidget* parent, const QString& suggested, QString& filter);
    // The file to read. Empty when cancelled.
    static QString OpenFile(QWidget* parent);

    // Replaces both dialogs: called with the caption and the suggested path, returns the file.
    using Answer = std::function<QString(const QString& caption, const QString& suggested)>;
    static void SetAnswer(Answer answer) { s_Answer = std::move(answer); }

private:
    static inline Answer s_Answer;
};
