#include "world/GsMessageTargetRegistry.h"

#include "world/GsMessageTarget.h"
#include "world/GsObjectRegistry.h"

void GsMessageTargetRegistry::enterName(const BcPooledString& nameId, GsMessageTarget* target)
{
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
