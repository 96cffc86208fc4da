/*
 * Numbers states as they are appended: count() is taken before the new one exists, so the first
 * gets 0.
 */
#include "models/GsAnimStateList.h"

GsAnimState* GsAnimStateList::addState(GsAnim* anim, GsAnimState* next)
{
    m_states.emplace_back(anim, next, count());
    return &m_states.back();
}

GsAnimState* GsAnimStateList::state(int32_t i)
{
    if (i < 0 || i >= count())
        return nullptr;
    return &m_states[static_cast<size_t>(i)];
}
