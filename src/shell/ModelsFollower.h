#pragma once

#include "model_edit/TopSystemsSeen.h"

#include <QObject>
#include <QString>

#include <memory>

class CQuillonToolSetApp;
class CStoreWatch;

// Keeps the window's system tree and Open System list in step with changes that other
// programs make to the models. On a server every committed change is announced (CStoreWatch)
// and shown at once with the systems' names in the status bar; on a data folder's file, each
// time the program becomes active again, the file's change count tells whether another
// program has written to it meanwhile, and the system versions as last seen which systems it
// changed (named only when this window wrote nothing since, so that none of its own changes
// is taken for another's). A form open on the tree's items is never disturbed: the tree is
// read again once it has closed.
class CModelsFollower : public QObject
{
    Q_OBJECT

public:
    // Installs itself in app (m_pModelsFollower, m_ShowStoredModels).
    CModelsFollower(CQuillonToolSetApp& app, QObject* parent);
    ~CModelsFollower() override;

    // Follows the store now open: listens to a server, or takes a file's change count to
    // compare with. Called again after a new connection.
    void WatchStore();
    // Shows the models as stored now: the Open System list at once, the tree as soon as no form
    // is open. Several calls before then make one refresh.
    void ShowStoredModels();
    // On a file: when another program has committed a change to it since the last look, shows
    // the models as stored now and says so in the status bar.
    void LookForOtherProgramsChanges();

private:
    CQuillonToolSetApp& m_App;
    std::unique_ptr<CStoreWatch> m_Watch;
    bool m_RefreshQueued = false;
    qint64 m_FileChanges = -1; // the file's change count at the last look; -1: none yet
    CTopSystemsSeen m_Seen;    // the system versions as of m_OwnChanges
    qint64 m_OwnChanges = -1;  // this window's rows written when m_Seen was read; -1: not read

    // Reads the system versions as they are now (after this window's own writes).
    void LookAtTopSystems();

    void RefreshWhenNoFormIsOpen();
    void OnOtherClientsChange(qint64 session, const QString& systems);
};
