/*
 * Keeps two tables over the living objects, one by pooled name and one by serial number, with a
 * one-entry cache in front of the name lookup. Objects enter and leave through their constructor
 * and destructor, and the tables hold plain pointers without a reference. Script property reads go
 * through the name table. Level unload walks the serial table instead, since that one outlasts the
 * name pool.
 */
#include "world/GsObjectRegistry.h"

#include "objects/MessageDispatcher.h"

#include "base/BcVariant.h"
#include "world/GsGameInterface.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsNamedObject.h"
#include "world/GsZone.h"

#include <algorithm>
#include <vector>

namespace
{
const BcString* key(const BcPooledString& id)
{
    // Interning gives equal texts one string, so comparing addresses stands in for comparing text.
    // The address is good only while the pool keeps that string.
    return &id.string();
}
} // namespace

GsObjectRegistry::GsObjectRegistry()
{
    GsPropertyNames& p = m_properties;
    const std::pair<BcPooledString*, const char*> names[] = {
        {&p.timer, "timer"},         {&p.hasMessage, "hasmessage"},
        {&p.zoneIndex, "ZoneIndex"}, {&p.active, "active"},
        {&p.x, "x"},                 {&p.y, "y"},
        {&p.z, "z"},                 {&p.xr, "xr"},
        {&p.yr, "yr"},               {&p.zr, "zr"},
        {&p.finished, "finished"},   {&p.triggered, "triggered"},
        {&p.lastUsed, "lastused"},   {&p.on, "on"},
        {&p.destroyed, "destroyed"}, {&p.lastTouchedBy, "lasttouchedby"},
        {&p.touched, "touched"},     {&p.tookDamage, "tookdamage"},
    };
    // Each pooled handle is written straight into its field of m_properties, so a new property
    // name needs both a field and a row here.
    for (const auto& [handle, text] : names)
        *handle = m_propertyNames.intern(text);
}

BcVariant GsObjectRegistry::getObjectProperty(const BcPooledString& objectName,
                                              const BcPooledString& propertyName,
                                              const BcString& text)
{
    GsMessageRegistry* messages = GsMessageRegistry::instance();
    // The empty check keeps a blank name from matching a reserved id that is itself still blank.
    if (!objectName.isEmpty() &&
        (objectName == messages->globalId() || objectName == messages->worldId()))
    {
        if (GsGameInterface* game = messages->gameInterface())
            return game->getProperty(propertyName, text);
        BcVariant none;
        none.setFloat(0.0f);
        return none;
    }
    if (GsNamedObject* object = findObject(objectName))
        return object->getProperty(propertyName, text);
    BcVariant none;
    none.setFloat(0.0f);
    return none;
}

GsNamedObject* GsObjectRegistry::findObject(const BcPooledString& nameId)
{
    // A cached null falls through to the table, so an object entered after a failed lookup is
    // found without clearing the cache.
    if (m_cachedObject && m_cachedName == key(nameId))
        return m_cachedObject;
    m_cachedName = key(nameId);
    m_cachedObject = nullptr;
    auto found = m_names.find(key(nameId));
    if (found != m_names.end())
        m_cachedObject = found->second;
    return m_cachedObject;
}

GsNamedObject* GsObjectRegistry::findBySerial(int32_t serialNumber) const
{
    auto found = m_serials.find(serialNumber);
    return found == m_serials.end() ? nullptr : found->second;
}

void GsObjectRegistry::enterName(const BcPooledString& nameId, GsNamedObject* object)
{
    // emplace leaves an existing entry alone: of two objects named "door", the first made answers
    // to the name and the second is reachable by serial only.
    m_names.emplace(key(nameId), object);
}

void GsObjectRegistry::leaveName(const BcPooledString& nameId, GsNamedObject* object)
{
    auto found = m_names.find(key(nameId));
    // An object that never won its name must not remove the entry of the one that did.
    if (found == m_names.end() || found->second != object)
        return;
    m_names.erase(found);
    if (m_cachedName == key(nameId))
        clearCache();
}

void GsObjectRegistry::enterSerial(int32_t serialNumber, GsNamedObject* object)
{
    m_serials[serialNumber] = object;
}

void GsObjectRegistry::leaveSerial(int32_t serialNumber)
{
    m_serials.erase(serialNumber);
}

void GsObjectRegistry::forgetCached(GsNamedObject* object)
{
    if (m_cachedObject == object)
        clearCache();
}

void GsObjectRegistry::releaseDispatchData()
{
    releaseDispatchers();
    emptyNamePool();
}

void GsObjectRegistry::releaseDispatchers()
{
    std::vector<MessageDispatcher*> dispatchers;
    // Dispatchers are gathered oldest first, and the list is complete before the first one is
    // released.
    for (int32_t serial : serialsInOrder())
        if (auto* dispatcher = bcCast<MessageDispatcher>(findBySerial(serial)))
            dispatchers.push_back(dispatcher);
    for (MessageDispatcher* dispatcher : dispatchers)
        dispatcher->releaseDispatchData();
}

void GsObjectRegistry::emptyNamePool()
{
    // Every name entry is keyed by a handle of the pool: once the pool is emptied, a name
    // interned afresh may reuse a freed handle's address and must not find an old object.
    m_names.clear();
    GsMessageTargetRegistry::instance()->clearNames();
    clearCache();
    // Only object names go; property names live in their own pool, so the handles in m_properties
    // stay valid.
    m_objectNames.clear();
}

// Each walk drops one reference per object, so objects with one and three references, if nothing
// else changes the counts, take three walks; a fourth finds nothing and 3 is returned. The loop
// ends only when every object other than a zone has left the serial table, which its destructor
// does.
int32_t GsObjectRegistry::releaseObjects()
{
    int32_t walks = 0;
    for (;;)
    {
        // The serial numbers are taken first and each looked up again before its release:
        // a release may delete other objects than its own.
        bool released = false;
        for (int32_t serial : serialsInOrder())
        {
            GsNamedObject* object = findBySerial(serial);
            // Null here means an earlier release in this same walk already destroyed the object.
            if (!object || object->isKindOf(GsZone::staticClassId()))
                continue;
            released = true;
            object->release();
        }
        if (!released)
            return walks;
        ++walks;
    }
}

std::vector<int32_t> GsObjectRegistry::serialsInOrder() const
{
    std::vector<int32_t> serials;
    serials.reserve(m_serials.size());
    for (const auto& [serial, object] : m_serials)
        serials.push_back(serial);
    // The hash table has no useful order; sorting makes every walk run from oldest to newest.
    std::sort(serials.begin(), serials.end());
    return serials;
}

void GsObjectRegistry::clearCache()
{
    m_cachedName = nullptr;
    m_cachedObject = nullptr;
}
