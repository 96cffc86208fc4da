#pragma once

#include "base/BcBox.h"
#include "base/BcHashTable.h"
#include "base/BcVector3.h"
#include "base/BcVector4.h"
#include "scene/GsVisZone.h"
#include "world/GsMessageTarget.h"
#include "world/GsScriptValue.h"

#include <cstdint>
#include <vector>

class BcStream;
class Brush;
class GsObjectCollisionShape;
class GsRenderBrush;
class GsSkyBoxSearch;
class GsVisibleObject;
class GsWorldObject;
class GsZoneObject;
class RcShaderGroup;

// A room of the level: a message target that holds its world objects (one reference each)
// and the visible ones among them, its render and collision brushes from the geometry file,
// its light, fog and sound settings, and its part in the visibility module. While the zone
// is being visited, removals wait until flushRemovals.
class GsZone : public GsMessageTarget, public GsVisZone
{
    BC_DECLARE_CLASS(GsZone, GsMessageTarget)

public:
    // A far distance never exceeds this.
    static constexpr float kFarDistanceLimit = 80000.0f;

    explicit GsZone(const BcString& name);
    // Drops the objects (clearTypedLists) and deletes the brushes it read.
    ~GsZone() override;

    // Counts a reference and lists the object, also as visible or brush when it is one.
    void addObject(GsWorldObject* object);
    void addVisible(GsVisibleObject* object);
    void addBrush(Brush* brush);
    // The typed lists each count a reference.
    void addPlayerStub(GsWorldObject* object) { addTyped(m_playerStubs, object); }
    const std::vector<GsWorldObject*>& playerStubs() const { return m_playerStubs; }
    void addAtmosphere(GsWorldObject* object) { addTyped(m_atmospheres, object); }
    void addOmniLight(GsWorldObject* object) { addTyped(m_omniLights, object); }
    void addPlaneLight(GsWorldObject* object) { addTyped(m_planeLights, object); }
    // Deferred while visiting, else removeNow.
    void removeObject(GsWorldObject* object);
    // Unlists the object and drops the zone's reference (which may delete it).
    void removeNow(GsWorldObject* object);
    void flushRemovals();
    bool containsObject(const GsWorldObject* object) const;
    // Called as an object dies: unlists it without touching its count, so that no list of
    // the zone keeps a dangling entry whatever order the teardown takes.
    void forgetObject(GsWorldObject* object);
    // The same in every zone of the current level that still lists the object.
    static void forgetEverywhere(GsWorldObject* object);
    // Empties the objects list and the typed lists, dropping one reference per entry, and
    // the portal lists (which hold no references).
    void clearTypedLists();

    // Reads this zone's brush block of a geometry file. Stops (false, logged) at a damaged
    // brush or an unknown kind, whose body cannot be skipped: the brushes read so far stay.
    bool readBrushes(BcStream& stream, const BcString& brushPath, RcShaderGroup* shaderGroup);
    GsRenderBrush* renderBrush(uint32_t id) const;
    GsObjectCollisionShape* collisionBrush(uint32_t id) const;
    int32_t renderBrushCount() const { return m_renderBrushes.count(); }
    int32_t collisionBrushCount() const { return m_collisionBrushes.count(); }

    // "active": the current marker.
    BcVariant getProperty(const BcPooledString& property, const BcString& text) override;
    // "sceneambient" r g b [seconds] and "fogcolour" r g b.
    void handleMessage() override;

    // The visibility walk reached the zone: fade the scene ambient, update the visible
    // objects (mode 1 first, then mode 2), then apply the removals made meanwhile.
    void visit() override;
    void beginDraw() override;
    // 1: the zone was drawn this frame; 0: the end-of-frame step. The objects are told
    // they are hidden one full frame after the last visit.
    void setRendered(int32_t flag);

    // The zone box from the brushes (transformed), noting a sky box among them.
    const BcBox& computeBounds();
    // 0 unless the other zone holds a sky box; else the largest distance between corners.
    float skyDistance(const GsZone& other) const;
    // The far distance from the zone box and the sky zones of the current level.
    void computeFarDistance();
    // The same with the level's sky zones gathered once, as the level does for all zones.
    void computeFarDistance(const GsSkyBoxSearch& skies);
    // The far distance, limited by 1.5 times the fog's far distance while fog is on.
    float farDistance() const;

    // The zone under a position, probing down by `depth` onto the level's collision
    // brushes: 1 with its index and the hit point.
    static int findZoneAt(const BcVector3& position, float depth, BcVector3& hit,
                          int32_t& zoneIndex);

    const std::vector<GsWorldObject*>& objects() const { return m_objects; }
    const std::vector<GsVisibleObject*>& visibleObjects() const { return m_visible; }
    const std::vector<Brush*>& brushes() const { return m_brushes; }
    const std::vector<GsWorldObject*>& pendingRemovals() const { return m_pending; }
    const BcVector4& sceneAmbient() const { return m_sceneAmbient; }
    const BcBox& box() const { return m_box; }
    bool hasSky() const { return m_sky != 0; }
    int32_t renderedCountdown() const { return m_rendered; }

    int32_t visiting = 0;
    int32_t zoneIndex = 0;
    int32_t current = 0;

    // Settings from the zone record.
    BcVector4 fogColour{0.0f, 0.0f, 0.0f, 1.0f};
    GsScriptValue fogNear{BcString("0")};
    GsScriptValue fogFar{BcString("0")};
    BcVector4 ambientColour{0.05f, 0.05f, 0.05f, 1.0f};
    BcVector4 lightColour{0.0f, 0.0f, 0.0f, 1.0f};
    BcVector3 lightDirection{0.0f, 0.0f, 0.0f};
    uint32_t recordValues[2] = {0, 0};
    BcString soundName{"silent"};
    BcString environmentName;
    uint32_t soundLayers[2] = {0, 0};
    uint32_t extraValue = 0;

private:
    void addTyped(std::vector<GsWorldObject*>& list, GsWorldObject* object);
    void setAllHidden(bool hidden);

    BcHashTable<uint32_t, GsRenderBrush*> m_renderBrushes;
    BcHashTable<uint32_t, GsObjectCollisionShape*> m_collisionBrushes;
    std::vector<GsWorldObject*> m_objects;
    std::vector<GsVisibleObject*> m_visible;
    std::vector<Brush*> m_brushes;
    std::vector<GsWorldObject*> m_pending;
    std::vector<GsWorldObject*> m_playerStubs;
    std::vector<GsWorldObject*> m_atmospheres;
    std::vector<GsWorldObject*> m_omniLights;
    std::vector<GsWorldObject*> m_planeLights;

    BcVector4 m_sceneAmbient{1.0f, 1.0f, 1.0f, 1.0f};
    BcVector4 m_fadeStart{1.0f, 1.0f, 1.0f, 1.0f};
    BcVector4 m_fadeTarget{1.0f, 1.0f, 1.0f, 1.0f};
    float m_fadeStartTime = 0.0f;
    float m_fadeDuration = 0.0f;
    int32_t m_rendered = 0;
    BcBox m_box{{1.0e8f, 1.0e8f, 1.0e8f}, {-1.0e8f, -1.0e8f, -1.0e8f}};
    int32_t m_sky = 0;
    float m_farDistance = 0.0f;
};
