#pragma once

#include "base/BcPooledString.h"
#include "base/BcSingletonObject.h"
#include "base/BcStringPool.h"
#include "scene/GsVisWorldGroup.h"

#include <memory>
#include <vector>

class BcStream;

// The named surface groups of the current level's geometry, read from the vis-world block
// of its ".geometry" file before the collision meshes that name them.
//
// Block layout (4-byte little-endian values, strings as a 4-byte length and the bytes):
// group count, then per group its name, entry count and entries; per entry its name, value
// count and the values.
class GsVisWorld : public BcSingletonObject<GsVisWorld>
{
    BC_DECLARE_CLASS(GsVisWorld, BcSingletonObject<GsVisWorld>)

public:
    GsVisWorld() = default;
    ~GsVisWorld() override = default;

    // Replaces the groups by the block's. A damaged block (counts beyond what the stream
    // holds, a short stream) leaves no group and logs an error; returns false then.
    bool read(BcStream& stream);
    // Writes the block; false when the stream failed.
    bool write(BcStream& stream) const;

    // Deletes every group and entry (the name pool keeps its names).
    void clear() { m_groups.clear(); }

    const std::vector<std::unique_ptr<GsVisWorldGroup>>& groups() const { return m_groups; }
    // The group whose name equals `name` ignoring case, or null.
    GsVisWorldGroup* findGroup(const BcString& name) const;
    // The pool of group and entry names; names compare by identity.
    BcStringPool& names() { return m_names; }

    // Appends a group named `name` (interned); for writers of fixtures and tools.
    GsVisWorldGroup* addGroup(const BcString& name);
    // Appends an entry to `group`.
    GsVisWorldEntry* addEntry(GsVisWorldGroup* group, const BcString& name,
                              const std::vector<BcString>& values);

private:
    bool readGroup(BcStream& stream);

    std::vector<std::unique_ptr<GsVisWorldGroup>> m_groups;
    BcStringPool m_names;
};
