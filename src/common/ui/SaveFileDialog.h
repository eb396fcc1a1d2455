#pragma once

#include <QString>

#include <functional>

class QWidget;

// Asks where to save a file: the one place every "Save as" goes through, so a test answers
// for all of them without a dialog.
class CSaveFileDialog
{
public:
    // The chosen path; empty when cancelled.
    static QString Ask(QWidget* parent, const QString& caption, const QString& suggested,
                       const QString& filter);

    // Answers in place of the dialog while set; an empty function brings the dialog back.
    using Answer = std::function<QString(QWidget* parent, const QString& caption,
                                         const QString& suggested, const QString& filter)>;
    static void SetAnswer(Answer answer);
};
