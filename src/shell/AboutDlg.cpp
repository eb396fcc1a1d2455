#include "shell/AboutDlg.h"

#include "common/ui/ShellIcons.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>

#include "BuildConfig.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutDlg"));
    setWindowTitle(QStringLiteral("About Toravin Model Vozezur"));
    auto* icon = new QLabel(this);
    icon->setPixmap(CShellIcons::ProgramIcon().pixmap(48, 48));
    auto* name =
        new QLabel(QStringLiteral("Toravin Model Vozezur Version " QUILLON_VERSION_SHORT), this);
    name->setObjectName(QStringLiteral("versionLabel"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    layout->addWidget(name, 0, 1, Qt::AlignVCenter);
    layout->addWidget(buttons, 1, 0, 1, 2);
    // Wide enough for the caption in the title bar (its font is usually bold, and the bar
    // holds the icon and buttons too), not only for the contents.
    QFont captionFont = font();
    captionFont.setBold(true);
    const int captionWidth = QFontMetrics(captionFont).horizontalAdvance(windowTitle()) + 140;
    layout->setSizeConstraint(QLayout::SetFixedSize);
    name->setMinimumWidth(captionWidth - icon->sizeHint().width() - layout->horizontalSpacing() -
                          layout->contentsMargins().left() - layout->contentsMargins().right());
}
