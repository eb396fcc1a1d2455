#pragma once

#include <QMainWindow>
#include <QPointer>

#include <memory>

class CCommandRegistry;
class CMainStatusBar;
class CQuillonToolSetApp;
class CSystemRun;
class QSplitter;

// The main window: system tree on the left, event tree tabs on the right, result lists below,
// with the menu, toolbar and status bar. Every command goes through its command registry.
class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    static inline const QString AppTitle = QStringLiteral("Toravin Model Vozezur");
    // AppTitle, with the database server when the models are on one.
    static QString TitleBase();
    // Why nothing may be changed, when the store may only be read (a read-only data folder, or
    // a server role that may only read).
    static QString ReadOnlyText();

    explicit CMainFrame(CQuillonToolSetApp& app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds the status bar, clock, toolbar, menus and panes. False when the window cannot be
    // used (the clock could not be started); the program then ends.
    bool Create();

    // The window's commands: their actions, handlers and enable rules.
    CCommandRegistry& Commands() const { return *m_Commands; }
    bool IsCommandEnabled(int id) const;
    // Gives the command; false when it is disabled.
    bool ExecuteCommand(int id);
    void UpdateCommandStates();
    // The run behind Run and Report, with the results of the last one.
    CSystemRun& SystemRun() const { return *m_Run; }

    // The view that last had the focus; the model commands are offered while it is the tree.
    QWidget* ActiveView() const { return m_ActiveView; }
    void SetActiveView(QWidget* view);

    void OnClose();
    void SetTitleFor(const QString& label); // "Toravin Model Vozezur - " + label
    void ResetTitle();

    // Widens the system tree's pane so that its labels can be read, up to a share of the window.
    void FitSystemTreePane();

    // F1: the focused view's topic, or the help file.
    void ContextHelp();
    // F6 (step 1) and Shift+F6 (step -1): the focus goes to the next or previous pane of the
    // system tree, the event tree tabs and the result lists.
    void MoveToPane(int step);

    // The menus and the toolbar, from the commands declared in the registry.
    void BuildCommandBars();
    QAction* Action(int id) const;
    CMainStatusBar* StatusBar() const { return m_StatusBar; }
    QSplitter* OuterSplitter() const { return m_Outer; }
    QSplitter* InnerSplitter() const { return m_Inner; }

protected:
    bool event(QEvent* event) override;

private:
    void BuildPanes();
    void OnFocusChanged(QWidget* old, QWidget* now);

    CQuillonToolSetApp& m_App;
    CMainStatusBar* m_StatusBar = nullptr;
    QSplitter* m_Outer = nullptr;
    QSplitter* m_Inner = nullptr;
    QPointer<QWidget> m_ActiveView;
    CCommandRegistry* m_Commands = nullptr;
    std::unique_ptr<CSystemRun> m_Run;
};
