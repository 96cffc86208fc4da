#pragma once

#include "base/BcPooledString.h"
#include "base/BcSingletonObject.h"
#include "world/GsIndexedStringPool.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class BcVariant;
class GsNamedObject;

// Property names the base classes and the object types answer, interned once.
struct GsPropertyNames
{
    BcPooledString timer, hasMessage, zoneIndex, active, x, y, z, xr, yr, zr, finished, triggered,
        lastUsed, on, destroyed, lastTouchedBy, touched, tookDamage;
};

// Interns object and property names and finds objects by name or serial number.
class GsObjectRegistry : public BcSingletonObject<GsObjectRegistry>
{
    BC_DECLARE_CLASS(GsObjectRegistry, BcSingletonObject<GsObjectRegistry>)

public:
    // Interns the standard property names.
    GsObjectRegistry();
    ~GsObjectRegistry() override = default;

    GsIndexedStringPool& objectNames() { return m_objectNames; }
    GsIndexedStringPool& propertyNames() { return m_propertyNames; }
    BcPooledString objectName(const BcString& text) { return m_objectNames.intern(text); }
    BcPooledString propertyName(const BcString& text) { return m_propertyNames.intern(text); }

    const GsPropertyNames& properties() const { return m_properties; }

    // The property of the named object: "global" and "world" ask the game-side interface.
    // A missing object, or a reserved name without a game-side interface, answers 0.0.
    BcVariant getObjectProperty(const BcPooledString& objectName,
                                const BcPooledString& propertyName, const BcString& text);

    // The object registered under the name. The last lookup is cached; a name not found
    // caches null, and the next lookup of it searches again.
    GsNamedObject* findObject(const BcPooledString& nameId);
    GsNamedObject* findBySerial(int32_t serialNumber) const;

    // Enters the object under its name unless another object holds the name already.
    void enterName(const BcPooledString& nameId, GsNamedObject* object);
    // Removes the name's entry only while it holds this object.
    void leaveName(const BcPooledString& nameId, GsNamedObject* object);
    void enterSerial(int32_t serialNumber, GsNamedObject* object);
    void leaveSerial(int32_t serialNumber);
    // Forgets the cached lookup when it found this object.
    void forgetCached(GsNamedObject* object);

    // Frees the dispatch data of the level's objects and empties the object-name pool:
    // handles taken before are invalid afterwards, and the name tables are emptied with it
    // (objects stay reachable by serial number).
    void releaseDispatchData();
    // The two halves of releaseDispatchData. A level unload frees the dispatch data first and
    // empties the pool only once no object or zone holds a handle into it.
    void releaseDispatchers();
    void emptyNamePool();
    // Level unload: drops one reference of every object that is not a zone, walk after
    // walk, until only zones remain. Returns the number of walks that released something.
    int32_t releaseObjects();

    int32_t objectCount() const { return static_cast<int32_t>(m_serials.size()); }
    int32_t namedCount() const { return static_cast<int32_t>(m_names.size()); }

private:
    void clearCache();
    // The serial numbers of the objects, ascending: the order in which they were made.
    std::vector<int32_t> serialsInOrder() const;

    GsIndexedStringPool m_objectNames;
    GsIndexedStringPool m_propertyNames;
    GsPropertyNames m_properties;
    // Keyed by the pooled string's address: the engine hash table takes 4-byte keys only.
    std::unordered_map<const BcString*, GsNamedObject*> m_names;
    // Grows with the objects: a level of many thousand objects enters and finds each in
    // constant time.
    std::unordered_map<int32_t, GsNamedObject*> m_serials;
    const BcString* m_cachedName = nullptr;
    GsNamedObject* m_cachedObject = nullptr;
};
