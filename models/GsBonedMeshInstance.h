#pragma once

#include "base/BcBox.h"
#include "base/BcPooledString.h"
#include "base/BcString.h"
#include "models/GsModelInstance.h"
#include "models/GsSkeleton.h"
#include "scene/GsInstanceShaderList.h"
#include "world/GsProximityMember.h"

#include <cstdint>
#include <memory>
#include <vector>

class GsBone;
class GsBonedMesh;
class GsBoneSoundListener;
class GsLoopSoundListener;
class GsParticleEmitterInstance;
class RcShader;
class RcSkinnedModel;

// One drawable, animatable copy of a boned model: its own posed skeleton, world matrix,
// bounds (for visibility and the proximity set), one layer context per shader (so shader
// animations run per instance), its bound particle emitters and the state of its semaphore
// events. The owner's frame: pose the skeleton, setTransform, set the semaphore mask and
// runSemaphoreEvents, then render while its zone is drawn. Made by GsBonedMesh::createInstance
// and deleted by the owner before the model.
//
// Sounds started by its events outlive nothing: deleting the instance stops its loop sounds
// and detaches the listeners of its track sounds (which play out without following a bone).
class GsBonedMeshInstance : public GsModelInstance, public GsProximityMember
{
    BC_DECLARE_CLASS(GsBonedMeshInstance, GsModelInstance)

public:
    explicit GsBonedMeshInstance(GsBonedMesh* model);
    ~GsBonedMeshInstance() override;

    GsSkeleton& skeleton() { return m_skeleton; }
    GsBone& bone(uint32_t index) { return m_skeleton.bone(index); }
    int32_t findBone(const BcString& name) const { return m_skeleton.findBone(name); }
    int32_t findBoneByName(const BcPooledString& name) const
    {
        return m_skeleton.findBoneByName(name);
    }
    GsBonedMesh* mesh() const { return m_mesh; }

    // Copies the world matrix and brings the bounds (and the proximity set) up to date.
    virtual void setTransform(const BcMatrix4& matrix);
    // Queues the instance's skinned model with its lights and contexts, then steps and draws
    // its emitters; nothing while the visible flag is clear.
    virtual void render();
    // Queues the first mip model for shadow map `slot`.
    virtual void setShadowCaster(int32_t slot, uint32_t value);

    void updateBounds();
    void updateSpheres();
    // The size of the bounding sphere on screen under the current view (32 without one).
    float projectedSize() const;

    // ---- Proximity member: the world box and the bounding sphere.
    const BcBox& box() const override { return m_worldBox; }
    BcSphere boundingSphere() const override { return m_boundingSphere; }

    // ---- Semaphore events
    void setSemaphoreMask(uint32_t mask) { m_semaphoreMask = mask; }
    uint32_t semaphoreMask() const { return m_semaphoreMask; }
    void runSemaphoreEvents();
    // Runs one event given as its words (kind first); unknown kinds do nothing, events naming
    // a bone, sound or shader the instance lacks are skipped (logged once per model).
    void runSemaphoreEvent(const std::vector<BcPooledString>& words);
    void runSetupInfos();
    // The bone's position in the world; false (and `out` untouched) without that bone.
    bool bonePosition(int32_t bone, BcVector3& out) const;

    GsInstanceShaderList& shaderContexts() { return m_shaderContexts; }
    const std::vector<std::unique_ptr<GsParticleEmitterInstance>>& emitters() const
    {
        return m_emitters;
    }
    void addEmitter(std::unique_ptr<GsParticleEmitterInstance> emitter);
    const std::vector<void*>& nearbyLights() const { return m_nearbyLights; }
    const std::vector<BcSphere>& spheres() const { return m_spheres; }
    const BcBox& worldBox() const { return m_worldBox; }
    BcString& name() { return m_name; }
    BcString& environment() { return m_environment; }
    void setOverrideShader(RcShader* shader) { m_overrideShader = shader; }

    // ---- Sound listeners (their own bookkeeping)
    const std::vector<GsLoopSoundListener*>& loopSounds() const { return m_loopSounds; }
    const std::vector<GsBoneSoundListener*>& trackSounds() const { return m_trackSounds; }
    GsLoopSoundListener* findLoopSound(const BcPooledString& id) const;
    void forgetLoopSound(GsLoopSoundListener* listener);
    void forgetTrackSound(GsBoneSoundListener* listener);

private:
    void playSound(const std::vector<BcPooledString>& words, uint32_t first, int32_t bone,
                   int32_t kind);
    void shaderEvent(const std::vector<BcPooledString>& words, int32_t kind);
    void emitterEvent(const std::vector<BcPooledString>& words, bool alpha);
    // Logs a problem of the model's data once per model and text.
    void reportOnce(const BcString& problem) const;

    GsBonedMesh* m_mesh;
    GsSkeleton m_skeleton;
    BcBox m_worldBox{BcVector3(0.0f, 0.0f, 0.0f), BcVector3(1.0f, 1.0f, 1.0f)};
    GsInstanceShaderList m_shaderContexts;
    uint32_t m_semaphoreMask = 0;
    std::vector<std::unique_ptr<GsParticleEmitterInstance>> m_emitters;
    std::vector<void*> m_nearbyLights;
    std::vector<BcSphere> m_spheres;
    std::vector<uint8_t> m_spherePlaced; // 1 for a sphere whose bone the skeleton has
    BcString m_name = "unknown";
    BcString m_environment;
    std::vector<GsLoopSoundListener*> m_loopSounds;
    std::vector<GsBoneSoundListener*> m_trackSounds;
    RcShader* m_overrideShader = nullptr;
    bool m_localBoxMeasured = false;
};
