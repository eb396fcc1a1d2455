/*
 * Runs two undo tests against each database backend the test databases supply. Random edits go
 * through CEditor: form requests go to a CModelEditor, the other edits to the row classes. Each
 * edit is wrapped in CModelUndo::Record with a CRowScope naming the rows it may touch. Fingerprint
 * reads the model back through the store, as ordered table rows plus a JSON export, so both
 * backends are compared the same way. A QSignalSpy on Refused gives the reason whenever an undo is
 * turned down.
 */
#include "RecordingPrompter.h"
#include "SampleModel.h"
#include "TestDatabases.h"

#include "model_edit/EventNodeEdit.h"
#include "model_edit/HazardRows.h"
#include "model_edit/ItemPaste.h"
#include "model_edit/ModelEdit.h"
#include "model_edit/ModelEditor.h"
#include "model_edit/ModelRecovery.h"
#include "model_edit/ModelUndo.h"
#include "model_edit/ReadStamp.h"
#include "model_edit/RowScope.h"
#include "model_edit/UncertaintyEdits.h"
#include "model_edit/VersionCopy.h"
#include "model_exchange/ModelExchange.h"
#include "model_store/EventTree.h"
#include "model_store/ModelDatabase.h"
#include "model_store/SqlStatement.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Undo and redo of model edits as a property: a seeded random run of edits of every kind,
// each kept as one step, then every step undone, then every step redone; the model must be
// exactly as it was at the start and after the edits (every row of every table, and the JSON
// export of every live version). And a step refused when someone else changed its rows since.
class TestUndoBackends : public QObject
{
    Q_OBJECT

    CSessionState m_Session; // the forms' requests note a new version in it

    // Every row of the model tables through the store itself, so both engines are compared
    // the same way, and the export of each live system version.
    static QString Fingerprint(CModelDatabase& store)
    {
        // Builds one text with a line per row: the table name, then each value after a bar.
        // Integers are written as decimals and doubles with 17 significant digits, so any change
        // in a stored double shows. Anything else is written as null. A failed read returns a
        // marker, and a failed export returns its error text.
        QString text;
        for (const QString& name : CRowScope::Tables())
        {
            QList<CTableLayout::Row> rows;
            // The condition 1 = 1 selects every row of the table.
            if (!store.SelectWholeRows(
                    CTableLayout::ModelTable(name), [](CSqlStatement& s) { s.Sql("1 = 1"); }, rows))
                return QStringLiteral("unreadable");
            for (const CTableLayout::Row& row : rows)
            {
                text += name;
                for (const CSqlStatement::Value& value : row)
                {
                    text += u'|';
                    if (const qint64* i = std::get_if<qint64>(&value))
                        text += QString::number(*i);
                    else if (const double* d = std::get_if<double>(&value))
                        text += QString::number(*d, 'g', 17);
                    else if (const QString* s = std::get_if<QString>(&value))
                        text += *s;
                    else
                        text += QStringLiteral("null");
                }
                text += u'\n';
            }
        }
        CSystemList live, deleted;
        // Deleted top systems are left out of the export part; their rows still appear in the
        // table lines above.
        if (!store.GetTopSystems(live, deleted))
            return QStringLiteral("unreadable");
        for (const CSystem& version : live)
        {
            QByteArray bytes;
            QString error;
            if (!CModelExchange::ExportBytes(store, version.Sys_ID, CModelExchange::Format::Json,
                                             bytes, error))
                return error;
            text += QString::fromUtf8(bytes);
        }
        return text;
    }

    // Random edits through what the window's commands use: the forms' requests go to the
    // model editor, the rest to the core's row work.
    struct CEditor
    {
        // The store and undo stack are shared with the test. The generator's seed comes from the
        // test, so the same seed gives the same sequence of picks.
        CModelDatabase& store;
        CModelUndo& undo;
        QRandomGenerator random;
        QString importFile;
        CSessionState& session;

        // The model editor as the window has it: a request for a new version first keeps the
        // item's system under its number as a copy, within the same step.
        CModelEditor Forms(int sysId)
        {
            // The callback runs only when a request asks for a new version. It finds the version
            // at the top of sysId's tree and widens the current step to every version of that
            // name, so the copy's new rows fall inside the step. It then saves the copy. If no top
            // is found, it returns false and the request is not written.
            return CModelEditor(store, session,
                                [this, sysId]
                                {
                                    const std::optional<CSystem> top = Top(sysId);
                                    if (!top)
                                        return false;
                                    undo.Widen(CRowScope::Versions(top->Sys_Name));
                                    CVersionCopy::Result made;
                                    return CVersionCopy(store).SaveAsNewVersion(top->Sys_ID, made);
                                });
        }
        template <class Request> bool Submit(int sysId, const Request& request, CReadStamp read)
        {
            // Written() is the result handed back into the recorded step.
            return Forms(sysId).Submit(request, read).Written();
        }

        // Uniform in [0, n) from the seeded generator; n of zero or less gives 0 without calling
        // it.
        int Pick(int n) { return n <= 0 ? 0 : int(random.bounded(quint32(n))); }
        template <class List> auto PickFrom(const List& list) { return list[Pick(list.size())]; }

        // Live and deleted rows of each table, read afresh before every edit.
        QList<CSystem> Systems(bool deleted)
        {
            // Starts from the live top versions and appends each row's live children to the same
            // list while walking it, so every depth is reached in breadth-first order. Rows under
            // a live row that are not among its live children are gathered as deleted, alongside
            // the deleted top systems. The walk stops after 2000 rows.
            CSystemList live, gone;
            store.GetTopSystems(live, gone);
            QList<CSystem> liveRows = live;
            QList<CSystem> goneRows = gone;
            for (int i = 0; i < liveRows.size() && i < 2000; ++i)
            {
                CSystemList children, all;
                store.GetChildSystems(children, liveRows[i].Sys_ID);
                store.GetAllChildSystems(all, liveRows[i].Sys_ID);
                for (const CSystem& s : all)
                    if (!std::any_of(children.begin(), children.end(),
                                     [&](const CSystem& c) { return c.Sys_ID == s.Sys_ID; }))
                        goneRows << s;
                liveRows += children;
            }
            return deleted ? goneRows : liveRows;
        }
        // The System row at the top of sysId's tree: its version.
        std::optional<CSystem> Top(int sysId)
        {
            // Follows Parent_ID upward until a row with Parent_ID 0. Returns nothing if a row
            // cannot be read or after 100 steps.
            for (int guard = 0; guard < 100; ++guard)
            {
                CSystemList rows;
                if (!store.GetSystem(rows, sysId) || rows.isEmpty())
                    return std::nullopt;
                if (rows.front().Parent_ID == 0)
                    return rows.front();
                sysId = rows.front().Parent_ID;
            }
            return std::nullopt;
        }
        QString TopName(int sysId)
        {
            const std::optional<CSystem> top = Top(sysId);
            return top ? top->Sys_Name : QString();
        }
        QList<CHazard> Hazards(bool deleted)
        {
            // Only hazards of live systems are gathered, in both modes, so deleted hazards under
            // deleted parts are never picked.
            QList<CHazard> out;
            for (const CSystem& s : Systems(false))
            {
                CHazardList list;
                if (deleted)
                    store.GetDeletedHazards(list, s.Sys_ID);
                else
                    store.GetHazards(list, s.Sys_ID);
                out += list;
            }
            return out;
        }
        QList<CEventTreeNode> Nodes(int hazId)
        {
            CEventTreeNodeList nodes;
            store.GetEventTreeOfHazard(nodes, hazId);
            return nodes;
        }

        // One random edit of one kind, kept as one step; false when there was nothing to do it to.
        bool EditOnce(int kind)
        {
            // Both lists are read afresh on every call, because earlier edits change which rows
            // exist.
            const QList<CHazard> hazards = Hazards(false);
            const QList<CSystem> parts = Systems(false);
            if (parts.isEmpty())
                return false;
            // Runs work inside undo.Record under the given label and scope and passes its result
            // out through ok, since the callback given to Record returns nothing.
            const auto record = [&](const QString& text, const CRowScope& scope, auto work)
            {
                bool ok = false;
                undo.Record(text, scope, [&] { ok = work(); });
                return ok;
            };
            switch (kind)
            {
            case 0: // a hazard's numbers and its rate's distribution
            {
                if (hazards.isEmpty())
                    return false;
                CHazard h = PickFrom(hazards);
                CHazardEditRequest request;
                request.kind = CHazardEditRequest::Kind::Update;
                request.hazardId = h.Haz_ID;
                request.oldName = h.Haz_Name;
                // Now and then into a new version, as a form's Yes to its question.
                request.newVersion = Pick(4) == 0;
                // The stamp is taken before h is changed, so it describes the row as stored; the
                // editor compares against it when writing.
                const CReadStamp read = CReadStamp::Of(store, h);
                // Rate from 1e-7 to 9e-7 and duration from 0.5 to 3.5, e.g. Pick(9) = 2 gives
                // 3e-7.
                h.Haz_Rate = (1 + Pick(9)) * 1e-7;
                h.Haz_Duration = 0.5 + Pick(4);
                request.record = h;
                // Half the time the Rate field gets a lognormal with the new rate and 3.0;
                // otherwise the distribution is set to none.
                request.distributions.Set(
                    CUncertainty::Field::Rate,
                    Pick(2) ? std::optional<CDistribution>(
                                  CDistribution(CDistribution::Kind::Lognormal, h.Haz_Rate, 3.0))
                            : std::nullopt);
                return record("Edit Hazard " + h.Haz_Name, CRowScope::Hazard(h.Haz_ID),
                              [&] { return Submit(h.System_ID, request, read); });
            }
            case 1: // a new hazard, standard or bare
            {
                const CSystem part = PickFrom(parts);
                CHazard h;
                h.System_ID = part.Sys_ID;
                h.Haz_Name = QStringLiteral("New %1").arg(random.generate() % 100000);
                h.Haz_Rate = 1e-6;
                h.Haz_Duration = 1;
                h.IsProbFromDatabase = Pick(2);
                CHazardEditRequest request;
                request.record = h;
                request.topSystemId = part.Sys_ID;
                // Scoped to the whole part, since the new hazard row does not exist yet when the
                // step starts.
                return record("Add Hazard", CRowScope::Part(part.Sys_ID),
                              [&] { return Submit(part.Sys_ID, request, {}); });
            }
            case 2: // a hazard to the Recover window
            {
                if (hazards.isEmpty())
                    return false;
                const CHazard h = PickFrom(hazards);
                return record("Delete Hazard", CRowScope::Hazard(h.Haz_ID),
                              [&] { return CHazardRows(store).MoveToRecover(h.Haz_ID); });
            }
            case 3: // a node added on a free branch
            case 4: // a node's probability and distribution
            case 5: // a node to the Recover window
            {
                if (hazards.isEmpty())
                    return false;
                const CHazard h = PickFrom(hazards);
                QList<CEventTreeNode> live;
                // Only nodes not flagged deleted may serve as parents or be edited.
                for (const CEventTreeNode& n : Nodes(h.Haz_ID))
                    if (n.DeleteFlag == 0)
                        live << n;
                CEventNodeEdit edit(store);
                if (kind == 3)
                {
                    CEventTree row;
                    row.Haz_ID = h.Haz_ID;
                    row.Sys_ID = h.System_ID;
                    row.Event_Name = QStringLiteral("Node %1").arg(random.generate() % 1000);
                    row.Event_YesProbability = 0.25;
                    if (!live.isEmpty())
                    {
                        const CEventTreeNode& parent = PickFrom(live);
                        row.Event_ParentID = parent.event.Event_ID;
                        // Branch action 1 or 2. The edit is skipped when that branch of the parent
                        // is already taken, or when the check itself fails.
                        row.Event_ParentAction = 1 + Pick(2);
                        bool taken = true;
                        if (!edit.BranchTaken(h.Haz_ID, parent.event.Event_ID,
                                              row.Event_ParentAction, taken) ||
                            taken)
                            return false;
                    }
                    CEventEditRequest request;
                    request.row = row;
                    return record("Add Event", CRowScope::Hazard(h.Haz_ID),
                                  [&] { return Submit(h.System_ID, request, {}); });
                }
                if (live.isEmpty())
                    return false;
                CEventTree node;
                if (!edit.ReadNode(PickFrom(live).event.Event_ID, node))
                    return false;
                if (kind == 5)
                    return record("Delete Event", CRowScope::Hazard(h.Haz_ID),
                                  [&] { return edit.SoftDelete(node.Event_ID); });
                CEventEditRequest request;
                request.newVersion = Pick(4) == 0;
                const CReadStamp read = CReadStamp::Of(store, node);
                // Yes-probability from 0.00 to 0.99 in steps of 0.01.
                node.Event_YesProbability = Pick(100) / 100.0;
                request.row = node;
                // Half the time a Beta(2, 5) distribution, otherwise none for the YesProbability
                // field.
                request.distributions.Set(CUncertainty::Field::YesProbability,
                                          Pick(2) ? std::optional<CDistribution>(CDistribution(
                                                        CDistribution::Kind::Beta, 2, 5))
                                                  : std::nullopt);
                return record("Edit Event", CRowScope::Hazard(h.Haz_ID),
                              [&] { return Submit(h.System_ID, request, read); });
            }
            case 6: // paste a hazard or a part into another part of a system
            {
                const CSystem destination = PickFrom(parts);
                CItemPaste paste(store);
                CCopiedItem made;
                const QString name = QStringLiteral("Pasted %1").arg(random.generate() % 100000);
                // Scoped to every version of the destination's top name, since a paste adds rows
                // anywhere under it.
                const CRowScope scope = CRowScope::Versions(TopName(destination.Sys_ID));
                if (Pick(2) && !hazards.isEmpty())
                {
                    const CHazard h = PickFrom(hazards);
                    return record("Paste", scope,
                                  [&] {
                                      return paste.PasteHazard(h.Haz_ID, destination.Sys_ID, name,
                                                               destination.Sys_ID, made);
                                  });
                }
                const CSystem source = PickFrom(parts);
                // Top versions are not pasted as parts, and a part is not pasted into itself.
                if (source.Parent_ID == 0 || source.Sys_ID == destination.Sys_ID)
                    return false;
                return record("Paste", scope,
                              [&] {
                                  return paste.PasteSystem(source.Sys_ID, destination.Sys_ID, name,
                                                           destination.Sys_ID, made);
                              });
            }
            case 7: // save a version as a new one
            {
                const CSystem part = PickFrom(parts);
                // Only top rows, with Parent_ID 0, are versions that can be saved as new ones.
                if (part.Parent_ID != 0)
                    return false;
                CVersionCopy copy(store);
                CVersionCopy::Result result;
                return record("Save As New Version", CRowScope::Versions(part.Sys_Name),
                              [&] { return copy.SaveAsNewVersion(part.Sys_ID, result); });
            }
            case 8: // recover something from the Recover window
            {
                CModelRecovery recovery(store);
                const QList<CHazard> gone = Hazards(true);
                const QList<CSystem> goneParts = Systems(true);
                // Half the time a deleted hazard is recovered, when one exists; otherwise a
                // deleted part, if any. Both are scoped to whole versions, since recovery can
                // revive deleted parents too.
                if (!gone.isEmpty() && Pick(2))
                {
                    const CHazard h = PickFrom(gone);
                    return record("Recover", CRowScope::Versions(TopName(h.System_ID)),
                                  [&] { return recovery.RecoverHazard(h.Haz_ID); });
                }
                if (goneParts.isEmpty())
                    return false;
                const CSystem s = PickFrom(goneParts);
                return record("Recover", CRowScope::Versions(TopName(s.Sys_ID)),
                              [&] { return recovery.RecoverSystem(s.Sys_ID); });
            }
            case 9: // remove something for good
            {
                CModelRecovery recovery(store);
                const QList<CHazard> gone = Hazards(true);
                // With no deleted hazards, a live non-top part is removed instead; top versions
                // are never removed here.
                if (gone.isEmpty())
                {
                    const CSystem s = PickFrom(parts);
                    if (s.Parent_ID == 0)
                        return false;
                    return record("Remove", CRowScope::Versions(TopName(s.Sys_ID)),
                                  [&] { return recovery.DeleteSystemForGood(s.Sys_ID); });
                }
                const CHazard h = PickFrom(gone);
                return record("Remove", CRowScope::Versions(TopName(h.System_ID)),
                              [&] { return recovery.DeleteHazardForGood(h.Haz_ID); });
            }
            case 10: // a part's details
            {
                CPartEditRequest request;
                request.record = PickFrom(parts);
                request.id = request.record.Sys_ID;
                request.newVersion = Pick(4) == 0;
                const CReadStamp read = CReadStamp::Of(store, request.record);
                request.record.Sys_Notes = QStringLiteral("Notes %1").arg(random.generate() % 1000);
                request.record.Sys_TIR = Pick(10) * 1e-9;
                // Scoped to the one System row being edited; a new-version request widens this
                // scope through Forms.
                return record("Edit", CRowScope::SystemRow(request.id),
                              [&] { return Submit(request.id, request, read); });
            }
            case 11: // import a model file as a new version: new rows only
                // An import adds only new rows, so its scope is the store's new rows.
                return record("Import", CRowScope::NewRows(store),
                              [&]
                              {
                                  return CModelExchange::Import(store, importFile).status ==
                                         CModelExchange::ImportStatus::Imported;
                              });
            }
            // Kinds outside 0 to 11 do nothing.
            return false;
        }
    };

private slots:
    void undoAllThenRedoAll_data()
    {
        // One data row per backend, so the test body runs once against each.
        CTestDatabases::AddBackendColumn();
        CTestDatabases::AddBackendRows();
    }

    void undoAllThenRedoAll()
    {
        BACKEND_DATABASES(db);
        CRecordingPrompter prompter; // answers every question Yes, records the messages
        const CSampleModel sample = CSampleModel::Build(db);
        QTemporaryDir dir;
        QByteArray bytes;
        QString error;
        QVERIFY2(CModelExchange::ExportBytes(db.Model(), sample.system,
                                             CModelExchange::Format::Json, bytes, error),
                 qPrintable(error));
        // The sample's export is written here for kind 11 to import; the temporary directory lives
        // until the test ends.
        const QString importFile = dir.filePath("brake.json");
        {
            QFile file(importFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }

        CModelUndo& undo = db.State().Undo();
        QSignalSpy refused(&undo, &CModelUndo::Refused);
        // Fixed seed, so a failing run repeats with the same edits.
        CEditor editor{db.Model(), undo, QRandomGenerator(20261213), importFile, m_Session};

        const QString start = Fingerprint(db.Model());
        constexpr int Edits = 200;
        QList<int> kinds;
        // At most 4000 attempts (20 × 200), so the loop ends even when few edits find something to
        // act on. An edit that reports success must add exactly one step.
        for (int attempts = 0; undo.Stack().count() < Edits && attempts < 20 * Edits; ++attempts)
        {
            const int before = undo.Stack().count();
            const int kind = editor.Pick(12);
            if (editor.EditOnce(kind))
                QVERIFY2(undo.Stack().count() == before + 1,
                         qPrintable(QStringLiteral("edit of kind %1 was not kept").arg(kind)));
            // A kind is noted only when a step was kept. The check after the loop therefore proves
            // each of the twelve kinds was recorded at least once.
            if (undo.Stack().count() > before)
                kinds << kind;
        }
        QCOMPARE(undo.Stack().count(), Edits);
        for (int kind = 0; kind < 12; ++kind)
            QVERIFY2(kinds.contains(kind),
                     qPrintable(QStringLiteral("no edit of kind %1").arg(kind)));
        const QString edited = Fingerprint(db.Model());
        // Guards against a run whose edits left the model as it was, which would make the later
        // comparisons hollow.
        QVERIFY(edited != start);

        for (int i = 0; i < Edits; ++i)
            QVERIFY2(undo.Undo(),
                     qPrintable(refused.isEmpty() ? QString() : refused.last().at(0).toString()));
        QVERIFY(!undo.Stack().canUndo());
        QCOMPARE(Fingerprint(db.Model()), start);

        for (int i = 0; i < Edits; ++i)
            QVERIFY(undo.Redo());
        QVERIFY(!undo.Stack().canRedo());
        QCOMPARE(Fingerprint(db.Model()), edited);
        // No step may have been refused in either direction.
        QCOMPARE(refused.count(), 0);
    }

    // A step whose rows someone else changed since is refused, and nothing is written; the
    // steps the other change did not touch still undo.
    void undoRefusedAfterAnotherChange_data()
    {
        CTestDatabases::AddBackendColumn();
        CTestDatabases::AddBackendRows();
    }

    void undoRefusedAfterAnotherChange()
    {
        BACKEND_DATABASES(db);
        CRecordingPrompter prompter;
        const CSampleModel sample = CSampleModel::Build(db);
        CModelUndo& undo = db.State().Undo();
        QSignalSpy refused(&undo, &CModelUndo::Refused);
        // No import file is given, since this test only runs kind 10.
        CEditor editor{db.Model(), undo, QRandomGenerator(7), {}, m_Session};

        CHazardList hazards;
        QVERIFY(db.Model().GetHazard(hazards, sample.h3));
        CHazard h3 = hazards.front();
        const double rate = h3.Haz_Rate;
        h3.Haz_Rate = 4e-5;
        // The update runs inside a step scoped to H3 alone, which covers the nodes of its event
        // tree.
        undo.Record("Edit Hazard H3", CRowScope::Hazard(sample.h3),
                    [&]
                    {
                        QVERIFY(
                            CHazardRows(db.Model())
                                .Update(h3, sample.h3, CHazardRows::Events::Keep, h3.Haz_Name, 0));
                    });
        QCOMPARE(undo.Stack().undoText(), QStringLiteral("Edit Hazard H3"));

        // Another program (a second connection) changes a node of H3's tree.
        CModelDatabase other;
        // A second CModelDatabase opened on the same data stands for another program. It uses the
        // server URL when the backend has one, otherwise the file path.
        QVERIFY(other.Open(db.ServerUrl().isEmpty() ? db.Model().Path() : db.ServerUrl()));
        CEventTreeNodeList nodes;
        QVERIFY(other.GetEventTreeOfHazard(nodes, sample.h3));
        CEventTree node;
        QVERIFY(CEventNodeEdit(other).ReadNode(nodes.front().event.Event_ID, node));
        node.Event_FunctionDesc = QStringLiteral("changed by someone else");
        QVERIFY(CEventNodeEdit(other).UpdateNode(node));

        const QString before = Fingerprint(db.Model());
        // Undo must fail because a node within the step's scope changed after the step was
        // recorded.
        QVERIFY(!undo.Undo());
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.last().at(0).toString(),
                 QStringLiteral("\"Edit Hazard H3\" cannot be undone: someone else changed what "
                                "it changed since. Nothing was written, so nothing of theirs is "
                                "overwritten."));
        QCOMPARE(Fingerprint(db.Model()), before);
        QVERIFY(!undo.Stack().canUndo()); // the step is gone: it can never be undone
        CHazardList now;
        QVERIFY(db.Model().GetHazard(now, sample.h3));
        // H3 keeps the rate the step wrote, which confirms nothing was written by the refused
        // undo.
        QCOMPARE(now.front().Haz_Rate, 4e-5);
        QVERIFY(now.front().Haz_Rate != rate);

        // A step of rows nobody else touched still undoes.
        QVERIFY(editor.EditOnce(10));
        QVERIFY(undo.Undo());
    }
};

QTEST_GUILESS_MAIN(TestUndoBackends)
#include "tst_UndoBackends.moc"
