#pragma once

#include "base/BcMatrix4.h"
#include "base/BcSingletonObject.h"

#include <cstdint>
#include <vector>

class GsCamera;
class GsCullable;
class GsVisZone;

// Decides, view by view, which cullables are drawn: a view walks the zones from its start
// zone through their portals, collects what it finds visible into the main list (0) or the
// reflection list (1), appends the always-visible cullables, and the list is later drawn in
// collection order. Main thread only.
class GsVisManager : public BcSingletonObject<GsVisManager>
{
    BC_DECLARE_CLASS(GsVisManager, BcSingletonObject<GsVisManager>)

public:
    // Entries each list holds before it first has to grow.
    static constexpr uint32_t kListCapacity = 512;

    GsVisManager();
    ~GsVisManager() override;

    // Starts a view with the camera and collects list 0 (main) or 1 (reflection). Without a
    // start zone nothing is walked; the always-visible cullables are still appended.
    void beginView(int32_t list, GsVisZone* startZone, GsCamera* viewCamera);
    // Draws every entry of the list, each zone's beginDraw once per run of its entries;
    // returns the list's count.
    int32_t drawList(int32_t list);

    void addAlwaysVisible(GsCullable* cullable);
    // Removes every occurrence.
    void removeAlwaysVisible(GsCullable* cullable);
    // Appends to the list being collected.
    void addToCurrentList(GsCullable* cullable);

    const std::vector<GsCullable*>& list(int32_t index) const
    {
        return index == 1 ? reflectionList : mainList;
    }
    // Whether the console knows the "vis" command yet.
    bool commandRegistered() const { return m_commandRegistered; }

    uint32_t viewCount = 0;
    int32_t currentList = 0;
    std::vector<GsCullable*> mainList;
    std::vector<GsCullable*> reflectionList;
    GsCamera* camera = nullptr;
    // Inverse of the camera's world transform times its projection.
    BcMatrix4 viewProjection;
    int32_t debugDraw = 0;
    std::vector<GsCullable*> alwaysVisible;

private:
    std::vector<GsCullable*>& listAt(int32_t index)
    {
        return index == 1 ? reflectionList : mainList;
    }

    bool m_commandRegistered = false;
};
