#pragma once

#include <QString>

class CQuillonToolSetApp;
class QWidget;

// "Compare with..." on a version of the system tree: asks for another live version of the
// system, compares the older of the two with the newer and shows the result in a window of its
// own (CVersionDiffWindow), which stays open beside the main window.
class CCompareVersionsCommand
{
public:
    CCompareVersionsCommand(CQuillonToolSetApp& app, QWidget* parent) : m_App(app), m_Parent(parent)
    {
    }
    void Execute();

    static inline const QString Caption = QStringLiteral("Compare with");

private:
    CQuillonToolSetApp& m_App;
    QWidget* m_Parent;
};
