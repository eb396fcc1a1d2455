#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Asks for a new name for an item whose name is taken ("Rename with : "). OK with a blank name
// is refused with a message; Cancel says so in the status bar. What the name is checked
// against is the caller's business.
class CCopyItemRenameDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CCopyItemRenameDlg(const QString& name = QString(), QWidget* parent = nullptr);

    QString NewName() const { return m_NewName; }
    QLineEdit* NameEdit() const { return m_Name; }

    // Only spaces (or nothing) count as blank.
    static bool IsBlank(const QString& name);

public slots:
    void accept() override;
    void reject() override;

private:
    QLineEdit* m_Name;
    QPushButton* m_Ok;
    QPushButton* m_Cancel;
    QString m_NewName;
};
