#pragma once

#include "base/BcString.h"

#include <cstdint>
#include <vector>

class GsObjectDescription;

// Makes a description for a record: (record, zone index); null only when allocation fails.
using GsObjectCreator = GsObjectDescription* (*)(const uint8_t* record, int32_t zoneIndex);

// One registered type: its name as levels write it, its creator and the bytes its record
// occupies (a shorter record is refused before the creator reads it).
struct GsEditorObjectTypeEntry
{
    BcString typeName;
    GsObjectCreator creator = nullptr;
    uint32_t recordSize = 0;
};

// Maps the level editor's type names to creators and runs the two phases that turn records
// into objects: descriptions first (they request resources), then, after the resources are
// loaded, every object, then every link between objects.
class GsEditorObjectTypeRegistry
{
public:
    static GsEditorObjectTypeRegistry& instance();
    GsEditorObjectTypeRegistry(const GsEditorObjectTypeRegistry&) = delete;
    GsEditorObjectTypeRegistry& operator=(const GsEditorObjectTypeRegistry&) = delete;

    // Appends an entry; the name is not checked against those already present.
    void registerType(const BcString& typeName, GsObjectCreator creator, uint32_t recordSize);
    // The description made by the first entry of exactly that name (case matters); null for
    // an unknown or empty name, silently. `available` is how many bytes of the level block
    // start at `record`: a record shorter than its type's size is logged and skipped.
    GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex,
                                const BcString& typeName, uint64_t available);
    // Every description's createInstance, then (postLoadAll) postLoad, in creation order.
    void createInstances();
    void postLoadAll();
    // Deletes every description and empties the list.
    void destroyOwnedObjects();

    // Called by GsObjectDescription's constructor.
    void enrol(GsObjectDescription* description) { m_descriptions.push_back(description); }

    const std::vector<GsObjectDescription*>& descriptions() const { return m_descriptions; }
    const std::vector<GsEditorObjectTypeEntry>& entries() const { return m_entries; }
    const GsEditorObjectTypeEntry* findEntry(const BcString& typeName) const;

private:
    GsEditorObjectTypeRegistry() = default;
    ~GsEditorObjectTypeRegistry() = default;

    std::vector<GsObjectDescription*> m_descriptions;
    std::vector<GsEditorObjectTypeEntry> m_entries;
};
