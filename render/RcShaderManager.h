#pragma once

#include "base/BcHashTable.h"
#include "base/BcList.h"
#include "base/BcSingletonObject.h"
#include "base/BcString.h"
#include "render/RcDrawEntry.h"
#include "render/RcResourcePointer.h"
#include "render/RcView.h"

#include <cstdint>
#include <vector>

class BcTokeniser;
class RcShader;
class RcShaderGroup;

// The material registry and the frame's scratch store. It turns a shader file name into a
// shared shader group (reading the ".shader" script, or making a one-layer default shader
// from the image of that name), keeps every live shader in one list in sort order (the
// renderer draws in exactly this order), advances the shaders' layer animation once a frame
// and hands out the frame's draw entries and views. Main thread only.
//
// Pool rule: a fresh draw entry or view is appended only after resetPools or a queued draw
// (RcShader::queueDraw) set the pending flags; until then newDrawEntry and newView hand out
// (and newDrawEntry resets) the latest record. Pointers into the pools stay valid only until
// the next call that may append to the same pool.
class RcShaderManager : public BcSingletonObject<RcShaderManager>
{
    BC_DECLARE_CLASS(RcShaderManager, BcSingletonObject<RcShaderManager>)

public:
    // The next newDrawEntry / newView appends a fresh record (set by queued draws).
    static int32_t newEntryPending;
    static int32_t newViewPending;
    // Index of the most recently appended draw entry.
    static uint32_t currentEntryIndex;

    RcShaderManager();
    // Shuts down and logs what is still registered.
    ~RcShaderManager() override;

    // Lower case, forward slashes.
    static void normaliseShaderName(BcString& name);

    // Makes `pointer` hold the group of that name (normalised first), reading its script the
    // first time; without a script the group holds a default shader for the image of the
    // same base name. A script that fails to read is logged with its file and line; the
    // group keeps the shaders read before the failure.
    void find(const BcString& name, RcResourcePointer& pointer);
    // The registered group of exactly that normalised name, or null.
    RcShaderGroup* findGroup(const BcString& name) const;
    // Makes, lists and adds to `group` a one-layer shader drawing the image of `imagePath`'s
    // base name (".tga", else ".bmp", else ".tm2"); named after the bare file name.
    RcShader* createDefaultShader(const BcString& imagePath, RcShaderGroup* group);

    // Before the first listed shader whose sort order (unsigned) is at least its own.
    void insertSorted(RcShader* shader);
    // Takes every node of the shader out of the list.
    void remove(RcShader* shader);
    // Groups enter and leave the name map themselves; an empty name is never entered and a
    // name already present is replaced.
    void registerGroup(RcShaderGroup* group);
    void unregisterGroup(RcShaderGroup* group);

    // Once a frame with the game time: stores it, reads the real time and brings every
    // listed shader's layers to its clock.
    void update(float time);

    RcDrawEntry* newDrawEntry();
    // Whether the draw entries made from now on start with fog on (1) or off (0).
    void setDefaultFogEnabled(int32_t enabled) { m_drawEntryDefaults.fogEnabled = enabled; }
    int32_t defaultFogEnabled() const { return m_drawEntryDefaults.fogEnabled; }
    RcView* newView();
    // Empties both pools, then starts view 0 and draw entry 0; returns the entry.
    RcDrawEntry* resetPools();
    // The last view of the pool.
    RcView* currentView();
    // 1 when the latest draw entry's transform is exactly the identity (cached until the
    // next newDrawEntry); 0 with an empty pool.
    int latestEntryIsIdentity();

    const BcList<RcShader*>& shaders() const { return m_shaders; }
    uint32_t drawEntryCount() const { return static_cast<uint32_t>(m_drawEntries.size()); }
    RcDrawEntry& drawEntry(uint32_t index) { return m_drawEntries[index]; }
    uint32_t viewCount() const { return static_cast<uint32_t>(m_views.size()); }
    RcView& view(uint32_t index) { return m_views[index]; }
    int32_t groupCount() const { return m_groups.count(); }

    // Empties the shader list (the shaders belong to their groups).
    void shutdown();
    // "[SHADERS]" and "[SHADER GROUPS]" with one line each, to the log.
    void logContents() const;

    float gameTime() const { return m_gameTime; }
    float realTime() const { return m_realTime; }
    // The game time of the last update.
    float time() const { return m_gameTime; }
    int32_t updateCount() const { return m_updateCount; }
    bool isShutDown() const { return m_shutDown; }

private:
    // Reads a ".shader" script into the group; false at the first failure, which the
    // tokeniser records with its file and line.
    bool readScript(BcTokeniser& tokeniser, RcShaderGroup* group);

    struct DrawEntryDefaults
    {
        int32_t fogEnabled = 1;
        uint32_t fogColour = 0x00FFFFFF;
        float fogStart = 300.0f;
        float fogEnd = 15000.0f;
    };

    float m_gameTime = 0.0f;
    float m_realTime = 0.0f;
    BcList<RcShader*> m_shaders;
    std::vector<RcDrawEntry> m_drawEntries;
    std::vector<RcView> m_views;
    DrawEntryDefaults m_drawEntryDefaults;
    int32_t m_identityCache = 2; // 2 not tested, 1 yes, 0 no
    BcHashTable<BcString, RcShaderGroup*> m_groups;
    int32_t m_updateCount = 0;
    bool m_shutDown = false;
};
