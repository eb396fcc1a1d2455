#include "viewer/ui/AboutDlg.h"

#include "viewer/ui/ProgramIcon.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "BuildConfig.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("About Vantrel"));
    auto* icon = new QLabel;
    icon->setPixmap(CProgramIcon::Icon().pixmap(32, 32));
    auto* text = new QLabel(QStringLiteral("Corvex, Version 1.1"));
    text->setObjectName(QStringLiteral("versionText"));
    // The viewer's own name and version above; the release it came with below.
    auto* release = new QLabel(QStringLiteral("Vantrel " QUILLON_VERSION));
    release->setObjectName(QStringLiteral("releaseText"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->addWidget(text);
    texts->addWidget(release);
    row->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // Wide enough for the caption in the title bar (its font is usually bold, and the bar
    // holds the icon and buttons too), not only for the contents.
    QFont captionFont = font();
    captionFont.setBold(true);
    const int captionWidth = QFontMetrics(captionFont).horizontalAdvance(windowTitle()) + 140;
    setFixedSize(std::max(sizeHint().width(), captionWidth), sizeHint().height());
}
