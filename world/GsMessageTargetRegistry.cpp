/*
 * Keeps the list of targets to update each frame and a separate table from name to target. The
 * table is keyed by the address of the pooled string, so a lookup needs a handle from the same
 * pool.
 */
#include "world/GsMessageTargetRegistry.h"

#include "world/GsMessageTarget.h"
#include "world/GsObjectRegistry.h"

void GsMessageTargetRegistry::add(GsMessageTarget* target)
{
    m_updateList.add(target, 1);
    target->m_onUpdateList = 1;
}

void GsMessageTargetRegistry::remove(GsMessageTarget* target)
{
    // A woken target may already have left the list when its destructor calls this.
    if (!target->m_onUpdateList)
        return;
    m_updateList.remove(target, 1);
    target->m_onUpdateList = 0;
}

bool GsMessageTargetRegistry::contains(const GsMessageTarget* target) const
{
    return target->m_onUpdateList != 0;
}

void GsMessageTargetRegistry::enterName(const BcPooledString& nameId, GsMessageTarget* target)
{
    // An existing entry is not replaced: with two targets of one name the first holds it, and the
    // second one's leaveName changes nothing.
    m_names.emplace(&nameId.string(), target);
}

void GsMessageTargetRegistry::leaveName(const BcPooledString& nameId, GsMessageTarget* target)
{
    auto found = m_names.find(&nameId.string());
    if (found != m_names.end() && found->second == target)
        m_names.erase(found);
}

GsMessageTarget* GsMessageTargetRegistry::findName(const BcPooledString& nameId) const
{
    auto found = m_names.find(&nameId.string());
    return found == m_names.end() ? nullptr : found->second;
}

GsMessageTarget* GsMessageTargetRegistry::findTarget(const BcPooledString& nameId) const
{
    return bcCast<GsMessageTarget>(GsObjectRegistry::instance()->findObject(nameId));
}

void GsMessageTargetRegistry::updateAll()
{
    m_updateList.walk([](GsMessageTarget* target) { target->update(); });
}
