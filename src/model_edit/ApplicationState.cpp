/*
 * Owns the two databases and the undo history, and hands out views on them. Undo() points the undo
 * history at the current model store on each call. Editor() builds a fresh editor over the store,
 * the session and the save-as-new-version callback.
 */
#include "model_edit/ApplicationState.h"

#include "history/HistoryDatabase.h"
#include "model_edit/ModelEditor.h"
#include "model_edit/ModelUndo.h"
#include "model_store/ModelDatabase.h"

CApplicationState::CApplicationState()
    : m_pModelStore(std::make_unique<CModelDatabase>()),
      m_pHistoryStore(std::make_unique<CHistoryDatabase>()), m_Undo(std::make_unique<CModelUndo>())
{
}

CApplicationState::~CApplicationState() = default;

bool CApplicationState::OpenDatabases()
{
    // The history database is not opened when the model database failed.
    return OpenModelDatabase() && m_pHistoryStore->Open();
}

bool CApplicationState::OpenModelDatabase()
{
    // Undo is cleared before the open, so even a failed open leaves no history from the store used
    // before.
    Undo().Clear();
    if (!m_pModelStore->Open())
        return false;
    // Nothing that writes is offered on a store this process may not write.
    m_Session.SetReadOnly(m_pModelStore->IsReadOnly());
    return true;
}

CModelUndo& CApplicationState::Undo()
{
    // This is set on every call because m_pModelStore is public and may point at another store
    // than before.
    m_Undo->SetStore(m_pModelStore.get());
    return *m_Undo;
}

CModelEditor CApplicationState::Editor()
{
    return CModelEditor(*m_pModelStore, m_Session, m_SaveAsNewVersion);
}

void CApplicationState::GetSystemUnits(int sysId, QString& units, QString& costUnits)
{
    CSystemList list;
    // A failed lookup and a missing row both leave units and costUnits as the caller passed them.
    if (!m_pModelStore->GetSystem(list, sysId) || list.isEmpty())
        return;
    units = list.first().Sys_Units;
    costUnits = list.first().Sys_FatalityUnits;
}
