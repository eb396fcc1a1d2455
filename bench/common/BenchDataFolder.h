#pragma once

// A data folder for a benchmark (header only): CDataPaths pointed at a temporary folder, and an
// empty model database made there and opened into the application state.

#include "common/DataPaths.h"
#include "model_edit/ApplicationState.h"
#include "model_store/ModelDatabase.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

inline bool OpenBenchDataFolder(const QTemporaryDir& dir, CApplicationState& state)
{
    CDataPaths::SetRoot(dir.path());
    QDir().mkpath(CDataPaths::DataDir());
    const QString path = CDataPaths::ModelDatabasePath();
    state.m_pModelStore = std::make_unique<CModelDatabase>();
    return CModelDatabase::Create(path) && state.m_pModelStore->Open(path);
}
