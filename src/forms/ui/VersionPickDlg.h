#pragma once

#include <QDialog>
#include <QStringList>

class QDialogButtonBox;
class QListWidget;

// Picks one entry of a list, here one version of a system: the list under its prompt, OK and
// Cancel. The arrow keys move in the list, Enter (or a double click) takes the entry, Escape
// cancels. The comparison and the report's change section ask with it.
class CVersionPickDlg : public QDialog
{
    Q_OBJECT
public:
    CVersionPickDlg(const QString& caption, const QString& prompt, const QStringList& entries,
                    int selected, QWidget* parent = nullptr);

    // The entry picked (valid after OK), or -1.
    int SelectedIndex() const;
    QListWidget* List() const { return m_List; }

private:
    QListWidget* m_List;
    QDialogButtonBox* m_Buttons;
};
