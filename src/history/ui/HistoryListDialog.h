#pragma once

#include "history/ui/HistoryDialog.h"
#include "history/ui/HistoryListTable.h"

class QBoxLayout;

// A library list: the list with its buttons below, New, Edit and Delete at the left and Close
// and Help at the right, and the steps the lists share (the selection check, the delete
// question).
class CHistoryListDialog : public CHistoryDialog
{
    Q_OBJECT
public:
    CHistoryListTable* List() const { return m_List; }

protected:
    // What the buttons say about the rows of this list ("event", "accident type").
    struct Texts
    {
        QString listName;   // for assistive technology
        QString listHelp;   // pop-up help of the list
        QString item;       // "event"
        QString newTip;     // tooltip of New
        QString editorName; // the window New and Edit open
        QString closeName;  // the window Close closes
    };

    CHistoryListDialog(const QString& objectName, const QString& caption,
                       const QString& listObjectName,
                       const QList<CHistoryListTable::Column>& columns, const Texts& texts,
                       QWidget* parent);

    // Puts the list, then the button row with extra buttons before New, under an optional top
    // part, and connects the five standard buttons to the slots of the derived class.
    void Arrange(QLayout* top, const QList<QWidget*>& extraButtons);

    // The selected row (exactly one, within count), else -1 after the warning and, when given,
    // the status text.
    int SelectedRowOrWarn(qsizetype count, const QString& message, const QString& status);

    CImageButton* m_New;
    CImageButton* m_Edit;
    CImageButton* m_Delete;
    CImageButton* m_Close;
    CImageButton* m_Help;

private:
    CHistoryListTable* m_List;
};
