#pragma once

#include "history/ui/HistoryDialog.h"
#include "shell/RecoverListKind.h"

class CQuillonToolSetApp;

// A list of the Recover window: the deleted items of one kind in the open system, brought back
// (with every item above them) or removed for good. The four lists differ only by their
// CRecoverListKind.
class CRecoverListDlg : public CHistoryDialog
{
    Q_OBJECT
public:
    // Shown by the system tree while it opens a system whose versions are all deleted: the tree
    // opens the system again itself once the dialog ends with OK, which it does when anything
    // was recovered.
    enum class Caller
    {
        Menu,
        OpenSystem
    };

    CRecoverListDlg(CQuillonToolSetApp& app, CRecoverListKind::Kind kind, QWidget* parent,
                    Caller caller = Caller::Menu);

    CHistoryListTable* List() const { return m_List; }
    bool Recovered() const { return m_Recovered; }

public slots:
    void OnRecover();
    void OnDelete();
    void OnHelp();
    // Close, Esc and the window's close button.
    void reject() override;

protected:
    void Start() override;

private:
    // The list read again from the store; false (after the messages) when it cannot be read.
    bool Fill();
    int SelectedId(const QString& status);
    void AfterRecover();
    void AfterDeleteForGood();
    // Ends the dialog once its last row has gone.
    void CloseWhenEmpty();

    CQuillonToolSetApp& m_App;
    const CRecoverListKind& m_Kind;
    Caller m_Caller;
    CHistoryListTable* m_List;
    CImageButton* m_Recover;
    CImageButton* m_Delete;
    CImageButton* m_Close;
    CImageButton* m_Help;
    bool m_Recovered = false;
};
