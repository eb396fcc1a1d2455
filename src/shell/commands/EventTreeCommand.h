#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class CDrawEventTreeView;
class CEventNodeForm;
class CQuillonToolSetApp;

// One command of the event tree editor, made when it is given and run once. The forms it opens
// go through one runner, which tests replace to fill and save a form without showing it.
class CEventTreeCommand
{
public:
    using FormRunner = std::function<int(CEventNodeForm& form)>;

    CEventTreeCommand(CQuillonToolSetApp& app, CDrawEventTreeView& view) : m_App(app), m_View(view)
    {
    }
    virtual ~CEventTreeCommand() = default;

    virtual void Execute() = 0;

    // Installs the runner of the forms; an empty one restores exec().
    static void SetFormRunner(FormRunner runner);

protected:
    // Shows the form modally (or through the installed runner); QDialog::Accepted on OK.
    int RunForm(CEventNodeForm& form);
    // After a form has written its change into a new version: "Changes made in the system ..."
    // once.
    void AnnounceNewVersion();
    // After a change of the tree: the last run no longer matches it, so its safe ends go, and
    // the diagram is drawn again from the store.
    void TreeChanged();

    CQuillonToolSetApp& m_App;
    CDrawEventTreeView& m_View;
};
