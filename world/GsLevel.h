#pragma once

#include "base/BcBox.h"
#include "base/BcEvaluatorOwnerGroup.h"
#include "base/BcNoCaseKey.h"
#include "base/BcPlane.h"
#include "base/BcPooledString.h"
#include "base/BcString.h"
#include "base/BcVector3.h"
#include "base/BcVenueBudget.h"
#include "render/RcResourcePointer.h"
#include "render/RcShaderGroup.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class GsCamera;
class GsWorldObject;
class GsZone;

// The loaded venue: the ".level" block (string table, zones, object records) kept whole for
// the level's life, the zones with their brushes from the ".geometry" file, the level's
// shaders and evaluators, and the camera the world is drawn through. One instance lives for
// the whole run; every mode loads its venue into it. Main thread only.
//
// Every offset, count and string of the ".level" block is checked against the block when it
// is read: a damaged file is logged and the level loads without zones or records. A record
// listed more than once (zones may share an object list) makes one object.
class GsLevel
{
public:
    // Bytes of a zone record (the record follows the 4-byte list offset of its entry).
    static constexpr uint32_t kZoneRecordSize = 132;
    // Bytes every object record starts with: version, type name, object name.
    static constexpr uint32_t kRecordHeaderSize = 16;

    // Becomes the current level.
    GsLevel();
    // Unloads what is still loaded, then clears the current level.
    virtual ~GsLevel();
    GsLevel(const GsLevel&) = delete;
    GsLevel& operator=(const GsLevel&) = delete;

    // The level every part of the world reaches, or null.
    static GsLevel* current();

    // ---- Loading
    // Loads the level named by setName: tears the previous one down, reads the ".level" file,
    // rezones tracked objects, then loadContents.
    void load();
    void loadContents();
    // "Level\<name>\<name>.level".
    BcString levelFilePath() const;
    // Reads Level\<name>\<name>.level whole; false (logged) when it is missing or damaged,
    // and then no block is kept.
    bool readLevelFile(const BcString& name);
    // Reads the ".geometry" file and creates one zone per ".level" zone.
    void loadGeometry(const BcString& path);
    void applyZoneSettings();
    void createObjects();
    // Zone boxes, the level box, then every zone's far distance.
    void computeBounds();
    void setLevelGlobals();
    // "level/<name>/".
    BcString levelDirectory() const;

    // ---- Teardown
    // The first call of the level's life does nothing; later ones release everything.
    void unload();
    // Frees the block and the camera; true when a block was held.
    bool releaseData();
    // Drops the level's reference to each zone, the evaluators, the shader group and the
    // current zone; true when there was a zone.
    bool releaseZones();

    // ---- Frame
    void update();
    void render();
    void renderFrom(GsCamera* camera);
    // Queues a mirror's plane for this frame's reflected passes (once per plane).
    void pushReflectionPlane(const BcPlane& plane);
    const BcPlane* currentReflectionPlane() const { return m_currentPlane; }
    const std::vector<BcPlane>& reflectionPlanes() const { return m_planes; }
    void queueFrameObject(GsWorldObject* object) { m_frameObjects.push_back(object); }
    const std::vector<GsWorldObject*>& frameObjects() const { return m_frameObjects; }
    int32_t rendering() const { return m_rendering; }

    // ---- What the venue may cost
    // Emptied at the start of every load; the loaders draw from it as they make objects.
    BcVenueBudget& budget() { return m_budget; }
    const BcVenueBudget& budget() const { return m_budget; }
    // The totals the next loads draw from (BcVenueBudget::defaultLimits until changed).
    void setBudgetLimits(const BcVenueBudget::Limits& limits) { m_budget.setLimits(limits); }
    // "Level\<name>\<name>.level, record at byte <offset>" for a record of the block.
    BcString recordPlace(const uint8_t* record) const;

    // ---- The level block
    void setName(const BcString& name) { m_name = name; }
    const BcString& name() const { return m_name; }
    bool hasBlock() const { return !m_block.empty(); }
    uint32_t blockSize() const { return m_blockSize; }
    // The text of a string reference: 0 is the empty string; a reference outside the table
    // is logged and reads as empty. Null without a block.
    const char* levelString(uint32_t reference) const;
    // Interns the text in the object registry's name pool; writes and returns the handle.
    BcPooledString internLevelString(BcPooledString& out, uint32_t reference) const;
    // Zone i's record, or null outside the zone table.
    const uint8_t* zoneRecord(int32_t index) const;
    int32_t levelZoneCount() const { return static_cast<int32_t>(m_zoneEntries.size()); }
    // Compares nothing: every record version is accepted.
    static void checkRecordVersion(const char* expected, const uint8_t* record,
                                   const char* typeName);

    // ---- Zones
    // Appends the zone (one reference) and gives it its index.
    void addZone(GsZone* zone);
    int32_t zoneCount() const { return static_cast<int32_t>(m_zones.size()); }
    const std::vector<GsZone*>& zones() const { return m_zones; }
    // The zone at the index, or null outside the list.
    GsZone* zoneAt(int32_t index) const;
    // The first zone of that name (in zone order), ignoring case; null when none. Looked up
    // in an index of the zones' names, made by the first search (a level that never searches
    // pays nothing), so a venue's many portals do not each walk the zones.
    GsZone* findZone(const BcString& name) const;
    // Chooses the current zone again when forced (unless "LockZoneVis") or when there is none.
    GsZone* currentZone(int32_t force);
    GsZone* refreshCurrentZone();
    int32_t currentZoneIndex() const { return m_currentZoneIndex; }
    const BcBox& box() const { return m_box; }
    GsCamera* camera() const { return m_camera.get(); }
    RcShaderGroup* shaderGroup() const { return m_shaderGroup.get(); }
    BcEvaluatorOwnerGroup& evaluators() { return m_evaluators; }

    // The zone under a position (GsZone::findZoneAt); 1 when one was found.
    virtual int findZoneAt(const BcVector3& position, float depth, BcVector3& hit,
                           int32_t& zoneIndex);

private:
    // Checks the block's tables; false when any offset or count leaves the block or object
    // lists lie over each other. A record listed again (by the same or another zone) is
    // indexed once; the later listings are counted in `repeatedRecords`.
    bool indexBlock(uint64_t& repeatedRecords);
    uint32_t blockWord(uint64_t offset) const;

    BcPooledString m_actionButton;
    BcPooledString m_actionAvailable;
    BcPooledString m_interestingObject;
    std::vector<BcPlane> m_planes;
    const BcPlane* m_currentPlane = nullptr;
    BcPlane m_drawnPlane;
    int32_t m_rendering = 0;
    std::vector<GsWorldObject*> m_frameObjects;

    // The file's bytes and one 0 byte after them, so that every text ends inside the block.
    std::vector<uint8_t> m_block;
    uint32_t m_blockSize = 0;
    uint32_t m_stringTable = 0;
    std::vector<uint32_t> m_zoneEntries;
    std::vector<std::vector<uint32_t>> m_zoneRecords;
    BcString m_name;

    std::vector<GsZone*> m_zones;
    // Each zone name (ignoring case) and the first zone of that name, for the zones before
    // m_indexedZones.
    mutable std::unordered_map<BcString, GsZone*, BcNoCaseKey, BcNoCaseKey> m_zonesByName;
    mutable std::size_t m_indexedZones = 0;
    RcResourcePointer m_shaderGroup;
    BcEvaluatorOwnerGroup m_evaluators;
    BcVenueBudget m_budget;
    GsZone* m_currentZone = nullptr;
    int32_t m_currentZoneIndex = -1;
    BcBox m_box{{1.0e8f, 1.0e8f, 1.0e8f}, {-1.0e8f, -1.0e8f, -1.0e8f}};
    std::unique_ptr<GsCamera> m_camera;

    bool m_firstUnload = true;
    bool m_resourceLevelPushed = false;
};
