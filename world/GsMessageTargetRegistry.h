#pragma once

#include "base/BcBitMaskListSet.h"
#include "base/BcPooledString.h"
#include "base/BcSingletonObject.h"

#include <cstdint>
#include <unordered_map>

class GsMessageTarget;

// The update list of message targets, walked once a frame, and their name table.
class GsMessageTargetRegistry : public BcSingletonObject<GsMessageTargetRegistry>
{
    BC_DECLARE_CLASS(GsMessageTargetRegistry, BcSingletonObject<GsMessageTargetRegistry>)

public:
    GsMessageTargetRegistry() : m_updateList(1) {}
    ~GsMessageTargetRegistry() override = default;

    void add(GsMessageTarget* target);
    void remove(GsMessageTarget* target);
    // Answered from the target's own mark, kept in step by add and remove: a post asks it
    // for every message, and the list is long.
    bool contains(const GsMessageTarget* target) const;
    BcBitMaskListSet<GsMessageTarget>& updateList() { return m_updateList; }

    // Enters the target unless the name is held already; leaves only its own entry.
    void enterName(const BcPooledString& nameId, GsMessageTarget* target);
    void leaveName(const BcPooledString& nameId, GsMessageTarget* target);
    GsMessageTarget* findName(const BcPooledString& nameId) const;
    // For the emptying of the object-name pool, whose handles key the table.
    void clearNames() { m_names.clear(); }
    // The object registered under the name when it is a message target, else null.
    GsMessageTarget* findTarget(const BcPooledString& nameId) const;

    // Updates every target on the list; targets may leave the list during the walk.
    void updateAll();

private:
    BcBitMaskListSet<GsMessageTarget> m_updateList;
    std::unordered_map<const BcString*, GsMessageTarget*> m_names;
};
