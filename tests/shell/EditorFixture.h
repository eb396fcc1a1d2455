#pragma once

#include "ModelBuilder.h"
#include "ShellFixture.h"
#include "common/CommandIds.h"
#include "common/NumberText.h"
#include "event_tree_views/ui/DrawEventTreeView.h"
#include "forms/ui/AccidentWindow.h"
#include "forms/ui/EventTreeWindow.h"
#include "forms/ui/ExpEditbox.h"
#include "forms/ui/NumberPairEdit.h"
#include "forms/ui/NumericEditBox.h"
#include "shell/commands/EventTreeCommand.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

// The main window with the editor of one hand-built hazard selected, and its forms filled and
// saved by script instead of shown: each form the editor opens takes the next step of `forms`
// (Cancel once they are used up).
struct CEditorFixture : CShellFixture
{
    using FormStep = std::function<void(CEventNodeForm&)>;
    QList<FormStep> forms;
    int sys = 0;
    int hazard = 0;

    CEditorFixture()
    {
        CEventTreeCommand::SetFormRunner(
            [this](CEventNodeForm& form)
            {
                form.Prepare();
                if (forms.isEmpty())
                    return int(QDialog::Rejected);
                forms.takeFirst()(form);
                return form.result();
            });
    }
    ~CEditorFixture() { CEventTreeCommand::SetFormRunner({}); }

    CDrawEventTreeView& Editor() { return *app.m_pEditorView; }

    // A system "Brake" with analyst and approver, a hand-built hazard "Overspeed", selected.
    bool OpenHazard(const QString& name = QStringLiteral("Brake"))
    {
        CModelBuilder b(db.Model());
        sys = b.System(name);
        CSystem s;
        CSystemList rows;
        db.Model().GetSystem(rows, sys);
        s = rows.value(0);
        s.Sys_Analyst = QStringLiteral("A. Analyst");
        s.Sys_Approvedby = QStringLiteral("B. Approver");
        db.Model().UpdateSystem(s, sys);
        hazard = b.Hazard(sys, QStringLiteral("Overspeed"), 1e-3, 2);
        Tree().OpenSystem(sys, name);
        Tree().setCurrentItem(Item(QStringLiteral("Overspeed")));
        prompter.Clear();
        return sys && hazard && Editor().topLevelItemCount() == 1;
    }

    // The editor item so labelled.
    QTreeWidgetItem* EditorItem(const QString& label)
    {
        const auto found = Editor().findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // The Yes or No item of the event so named.
    QTreeWidgetItem* Branch(const QString& event, bool yes)
    {
        QTreeWidgetItem* item = EditorItem(event);
        return item ? item->child(yes ? 0 : 1) : nullptr;
    }

    bool Give(QTreeWidgetItem* item, int command)
    {
        Editor().setCurrentItem(item);
        return Editor().OnCommand(command);
    }

    static FormStep EventForm(const QString& name, const QString& mantissa,
                              const QString& exponent = QString())
    {
        return [=](CEventNodeForm& form)
        {
            auto& event = dynamic_cast<CEventTreeWindow&>(form);
            event.NameEdit()->setText(name);
            event.YesProbability()->SetTexts(mantissa, exponent);
            event.OnSave();
        };
    }
    static FormStep AccidentForm(const QString& name, const QString& cost, const QString& nMantissa,
                                 const QString& nExponent = QString())
    {
        return [=](CEventNodeForm& form)
        {
            auto& accident = dynamic_cast<CAccidentWindow&>(form);
            accident.NameEdit()->setText(name);
            accident.AdjustedCostEdit()->setText(cost);
            accident.Interaction()->SetTexts(nMantissa, nExponent);
            accident.OnSave();
        };
    }

    // Adds through the editor as a user would: select, command, form saved.
    bool AddEvent(QTreeWidgetItem* under, const QString& name, const QString& p,
                  const QString& exponent = QString())
    {
        forms << EventForm(name, p, exponent);
        return Give(under, CommandId::AddEventNode) && EditorItem(name);
    }
    bool AddAccident(QTreeWidgetItem* under, const QString& name, const QString& cost,
                     const QString& n, const QString& nExponent = QString())
    {
        forms << AccidentForm(name, cost, n, nExponent);
        return Give(under, CommandId::AddAccidentNode);
    }
};
