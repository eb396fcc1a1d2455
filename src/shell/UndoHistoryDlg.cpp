/*
 * Shows a history window around a QUndoView bound to the given stack. The view follows the stack's
 * changes, and clicking an entry moves the stack to that step. The empty label names the as-opened
 * state, listed first. The Close button's accessible name drops the '&' mnemonic, so "&Close"
 * becomes "Close", and its rejected signal closes the window.
 */
#include "shell/UndoHistoryDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QUndoView>
#include <QVBoxLayout>

CUndoHistoryDlg::CUndoHistoryDlg(QUndoStack& stack, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("undoHistoryDlg"));
    setWindowTitle(QStringLiteral("Undo History"));
    auto* label = new QLabel(QStringLiteral("&Changes of the open system:"), this);
    auto* view = new QUndoView(&stack, this);
    view->setObjectName(QStringLiteral("undoHistoryList"));
    view->setEmptyLabel(QStringLiteral("<as opened>"));
    view->setAccessibleName(QStringLiteral("Changes of the open system"));
    label->setBuddy(view);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    if (QPushButton* close = buttons->button(QDialogButtonBox::Close))
        close->setAccessibleName(close->text().remove(u'&'));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(view, 1);
    layout->addWidget(buttons);
    resize(420, 360);
}
