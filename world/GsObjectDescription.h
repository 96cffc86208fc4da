#pragma once

#include "base/BcObject.h"
#include "base/BcPooledString.h"
#include "base/BcString.h"
#include "base/BcVenueBudget.h"

#include <cstdint>

class GsWorldObject;

// What one level record becomes: made in the first phase of a level's object creation (it
// enrols itself with the type registry and requests what its object needs), then asked to
// build its object once every resource is loaded, then to link it to the others.
class GsObjectDescription : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(GsObjectDescription)

public:
    // Enrols with GsEditorObjectTypeRegistry before a derived constructor reads the record.
    GsObjectDescription(int32_t zoneIndex, const uint8_t* record);
    virtual ~GsObjectDescription() = default;
    GsObjectDescription(const GsObjectDescription&) = delete;
    GsObjectDescription& operator=(const GsObjectDescription&) = delete;

    virtual void createInstance() = 0;
    // Runs after every description's createInstance: every object of the level exists.
    virtual void postLoad() {}

    int32_t zoneIndex() const { return m_zoneIndex; }
    // Into the level's block; valid until the level unloads.
    const uint8_t* record() const { return m_record; }

    // Little-endian fields of the record, by byte offset (the registry checked the extent).
    uint32_t word(uint32_t offset) const;
    float floatAt(uint32_t offset) const;
    // The current level's string that the word at `offset` refers to; empty without a level or
    // a string there.
    BcString textAt(uint32_t offset) const;
    // The text at `offset` pooled as an object name (the shared empty handle for no text).
    BcPooledString nameIdAt(uint32_t offset) const;
    // The world object named by the text at `offset`; null, with a log line naming the
    // record's type and name, when no world object has that name.
    GsWorldObject* worldObjectAt(uint32_t offset, const char* typeName) const;
    // Draws `amount` of `kind` from the current level's venue budget for this record: false,
    // with one line naming the record's type, name, file and place, when the venue has no
    // room left for it. True without a level.
    bool drawFromBudget(BcVenueBudget::Kind kind, uint64_t amount, const char* typeName) const;
    // The same for a record that can do with less, in whole units of `unit`
    // (BcVenueBudget::takeSome): the amount it gets, 0 when left out. `wanted` without a level.
    uint64_t drawSomeFromBudget(BcVenueBudget::Kind kind, uint64_t wanted, uint64_t unit,
                                const char* typeName) const;
    // Logs that a step of the record was skipped, naming its type and the record's name.
    void reportSkipped(const char* typeName, const char* why) const;

protected:
    int32_t m_zoneIndex;
    const uint8_t* m_record;
};
