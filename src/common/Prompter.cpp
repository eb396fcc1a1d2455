/*
 * Keeps the current prompter in one process-wide pointer. Current falls back when it is null, and
 * CScopedPrompter puts the earlier pointer back.
 */
#include "common/Prompter.h"

namespace
{
CPrompter* g_Current = nullptr;
} // namespace

CPrompter& CPrompter::Current()
{
    return g_Current ? *g_Current : Fallback();
}

void CPrompter::SetCurrent(CPrompter* prompter)
{
    g_Current = prompter;
}

CScopedPrompter::CScopedPrompter(CPrompter* prompter) : m_Previous(g_Current)
{
    CPrompter::SetCurrent(prompter);
}

CScopedPrompter::~CScopedPrompter()
{
    CPrompter::SetCurrent(m_Previous);
}
