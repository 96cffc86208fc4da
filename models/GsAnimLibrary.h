#pragma once

#include "base/BcHashTable.h"
#include "base/BcSingletonObject.h"
#include "base/BcString.h"
#include "models/GsAnimLibraryEntry.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class GsAnimSet;
class GsAnimState;
class GsAnimStateList;

// The named animations of a level's dispatch scripts. Each registration requests its file
// as a one-file animation set for the next loading pass; once the level's resources are
// loaded the library builds one state per animation; a level unload forgets everything.
class GsAnimLibrary : public BcSingletonObject<GsAnimLibrary>
{
    BC_DECLARE_CLASS(GsAnimLibrary, BcSingletonObject<GsAnimLibrary>)

public:
    GsAnimLibrary() = default;
    ~GsAnimLibrary() override;

    // Adds an entry and requests its set, unless an entry of that name (any case) already has
    // the same file, movement flag and next marker. `next` is GsAnimState::hold() or loop().
    void registerAnim(const BcString& name, const BcString& file, int32_t moves,
                      GsAnimState* next);
    // Builds the states once: one per entry whose set loaded (others are skipped and
    // logged), with the entry's next marker and locked axes 5 when it moves, else 0.
    void buildStateList();
    // Forgets the entries, the set slots (the sets stay with the resource manager) and the
    // states.
    void clear();

    // The first entry of that name (any case), or null.
    const GsAnimLibraryEntry* findEntry(const BcString& name) const;
    // The built state of that name (any case), or null.
    GsAnimState* findState(const BcString& name) const;

    uint32_t entryCount() const { return static_cast<uint32_t>(m_entries.size()); }
    const GsAnimLibraryEntry& entry(uint32_t i) const { return m_entries[i]; }
    // The set loaded for entry i; null until the loading pass, or when it failed.
    GsAnimSet* set(uint32_t i) const { return i < m_sets.size() ? m_sets[i] : nullptr; }
    GsAnimStateList* stateList() const { return m_stateList.get(); }
    bool isBuilt() const { return m_built; }

private:
    // Slots are the outputs of pending requests: a deque keeps them in place as it grows.
    std::deque<GsAnimSet*> m_sets;
    std::unique_ptr<GsAnimStateList> m_stateList;
    // Upper-cased name to the index of its state in the state list.
    BcHashTable<BcString, int32_t> m_nameIndex;
    bool m_built = false;
    std::vector<GsAnimLibraryEntry> m_entries;
};
