/*
 * Ties an object's lifetime to its registry entries: the constructor enters it by name and serial
 * number, and the destructor takes both out again.
 */
#include "world/GsNamedObject.h"

#include "world/GsObjectRegistry.h"

namespace
{
int32_t nextSerialNumber()
{
    // Counts up from 0 and never hands a number back, so a higher serial means a later object.
    static int32_t counter = 0;
    return counter++;
}
} // namespace

GsNamedObject::GsNamedObject(const BcString& name) : m_serialNumber(nextSerialNumber())
{
    GsObjectRegistry* registry = GsObjectRegistry::instance();
    if (!name.isEmpty())
    {
        m_named = 1;
        m_nameId = registry->objectName(name);
        registry->enterName(m_nameId, this);
    }
    registry->enterSerial(m_serialNumber, this);
}

GsNamedObject::~GsNamedObject()
{
    GsObjectRegistry* registry = GsObjectRegistry::instance();
    // Comes first because leaveName stops early when another object holds the name, and the cache
    // must not keep a dying pointer.
    registry->forgetCached(this);
    // The name pool may have been emptied before the object dies: the handle is compared,
    // never read.
    if (m_named)
        registry->leaveName(m_nameId, this);
    registry->leaveSerial(m_serialNumber);
}

void GsNamedObject::appendDebugText(const BcString&) {}

BcVariant GsNamedObject::getProperty(const BcPooledString&, const BcString&)
{
    BcVariant answer;
    answer.setFloat(0.0f);
    return answer;
}
