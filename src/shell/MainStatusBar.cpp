/*
 * Builds a five-pane status bar and keeps its clock. Pane 0 holds the F1 hint, pane 1 the
 * stretching status text, panes 2 and 3 the date and time, and pane 4 the toolset title; a
 * read-only pane stays hidden among them until given a reason. UpdateClock fills the date and time
 * once at construction, then on every one-second tick after StartClock.
 */
#include "shell/MainStatusBar.h"

#include <QDateTime>
#include <QLabel>
#include <QTimer>

namespace
{
constexpr int ClockInterval = 1000;
const QString ToolsetTitle = QStringLiteral("Train Control Risk Assessment Toolset");
} // namespace

CMainStatusBar::CMainStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("statusBar"));
    setSizeGripEnabled(true);
    // Nominal minimum widths per pane; pane 1 gets 200 in place of 600 because it stretches to
    // fill the free space.
    const int widths[5] = {65, 600, 65, 50, 200};
    for (int i = 0; i < 5; ++i)
    {
        m_Panes[i] = new QLabel(this);
        m_Panes[i]->setObjectName(QStringLiteral("statusPane%1").arg(i));
        m_Panes[i]->setFrameShape(QFrame::Panel);
        m_Panes[i]->setFrameShadow(QFrame::Sunken);
        m_Panes[i]->setMinimumWidth(i == 1 ? 200 : widths[i]);
        m_Panes[i]->setContentsMargins(3, 0, 3, 0);
        // Panes 0 and 1 go on the left, pane 1 with stretch 1; panes 2 to 4 are permanent, so
        // temporary messages cannot cover them.
        if (i == 1)
            addWidget(m_Panes[i], 1);
        else if (i == 0)
            addWidget(m_Panes[i]);
        else
            addPermanentWidget(m_Panes[i]);
    }
    m_Panes[1]->setMinimumWidth(200);
    m_Panes[0]->setText(QStringLiteral("F1-Help"));
    m_Panes[1]->setText(IdleText);
    m_Panes[4]->setText(ToolsetTitle);
    // The panes' nominal widths, widened where the font would otherwise clip the text.
    const QFontMetrics fm(font());
    // Example: if the sample date measures 70 pixels, the pane gets 80; a smaller font keeps the
    // nominal 65.
    m_Panes[2]->setMinimumWidth(qMax(65, fm.horizontalAdvance(QStringLiteral("00/00/0000 ")) + 10));
    m_Panes[3]->setMinimumWidth(qMax(50, fm.horizontalAdvance(QStringLiteral("00:00 :00 ")) + 10));
    m_Panes[4]->setMinimumWidth(qMax(200, fm.horizontalAdvance(ToolsetTitle) + 12));
    m_ReadOnly = new QLabel(QStringLiteral("Read only"), this);
    m_ReadOnly->setObjectName(QStringLiteral("readOnlyPane"));
    m_ReadOnly->setFrameShape(QFrame::Panel);
    m_ReadOnly->setFrameShadow(QFrame::Sunken);
    m_ReadOnly->setContentsMargins(3, 0, 3, 0);
    m_ReadOnly->setAccessibleName(QStringLiteral("Read only"));
    insertPermanentWidget(2, m_ReadOnly); // the first of the permanent panes
    m_ReadOnly->hide();
    m_Clock = new QTimer(this);
    m_Clock->setObjectName(QStringLiteral("clockTimer"));
    m_Clock->setInterval(ClockInterval);
    connect(m_Clock, &QTimer::timeout, this, &CMainStatusBar::UpdateClock);
    UpdateClock();
}

bool CMainStatusBar::StartClock()
{
    m_Clock->start();
    return m_Clock->isActive();
}

void CMainStatusBar::SetReadOnlyNote(const QString& why)
{
    m_ReadOnly->setToolTip(why);
    m_ReadOnly->setAccessibleDescription(why);
    // Empty text hides the pane; any reason shows it, with the reason as tooltip.
    m_ReadOnly->setVisible(!why.isEmpty());
}

void CMainStatusBar::SetStatusText(const QString& text)
{
    m_Panes[1]->setText(text);
}

QString CMainStatusBar::StatusText() const
{
    return m_Panes[1]->text();
}

QLabel* CMainStatusBar::Pane(int index) const
{
    // An index outside 0 to 4 gives null.
    return index >= 0 && index < 5 ? m_Panes[index] : nullptr;
}

QString CMainStatusBar::DateText(const QDateTime& when)
{
    return when.toString(QStringLiteral("MM/dd/yyyy "));
}

QString CMainStatusBar::TimeText(const QDateTime& when)
{
    return when.toString(QStringLiteral("HH:mm :ss "));
}

void CMainStatusBar::UpdateClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_Panes[2]->setText(DateText(now));
    m_Panes[3]->setText(TimeText(now));
}
