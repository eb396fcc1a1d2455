/*
 * Makes the dialog's Help button: a click, or F1 anywhere in the dialog's window, opens the stored
 * topic through the help launcher.
 */
#include "common/ui/HelpButton.h"

#include "common/HelpLauncher.h"

#include <QShortcut>

CHelpButton::CHelpButton(const QString& topic, QWidget* dialog)
    : QPushButton(QStringLiteral("&Help"), dialog), m_Topic(topic)
{
    setObjectName(QStringLiteral("helpButton"));
    setAutoDefault(false);
    setToolTip(QStringLiteral("Opens the help page of this window"));
    connect(this, &QPushButton::clicked, this, [this] { CHelpLauncher::OpenTopic(m_Topic); });
    // The shortcut is parented to the dialog rather than the button, so F1 works whichever widget
    // has focus.
    auto* f1 = new QShortcut(QKeySequence::HelpContents, dialog);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] { CHelpLauncher::OpenTopic(m_Topic); });
}
