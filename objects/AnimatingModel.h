#pragma once

#include "base/BcVector3.h"
#include "world/GsModelObject.h"

#include <array>
#include <cstdint>
#include <memory>

class GsAnimPlayer;
class GsAnimSet;
class GsAnimStateList;
class GsBonedMesh;
class GsBonedMeshInstance;

// One boned model with up to eight animations that scripts drive by messages: it advances
// its animation every frame, is drawn or hidden, plays an animation by number or at random,
// poses a frame, jumps to a time and waits for an animation event. It owns its model
// instance, animation player and state list; the model and the set belong to the level's
// resources. A model or set that did not load leaves it without an item or states.
class AnimatingModel : public GsModelObject
{
    BC_DECLARE_CLASS(AnimatingModel, GsModelObject)

public:
    static constexpr int32_t kMaxAnimations = 8;
    // View filter: drawn in the main view only, in reflected views only; any other value
    // draws it in both.
    static constexpr uint32_t kMainViewOnly = 0;
    static constexpr uint32_t kReflectedViewOnly = 2;

    // `modes` holds the used animations' modes in order (0 loops, any other value plays once
    // and holds the last frame); animation i of `animations` is the i-th used one.
    AnimatingModel(const BcString& name, int32_t zoneIndex, int32_t animationCount,
                   const std::array<uint32_t, kMaxAnimations>& modes, const BcVector3& position,
                   const BcVector3& rotation, uint32_t animate, uint32_t render, GsBonedMesh* mesh,
                   GsAnimSet* animations, uint32_t viewFilter);
    ~AnimatingModel() override;

    // "playanim", "pose", "render", "animate", "settime" and "waitforanimto".
    void handleMessage() override;
    // Advances the animation (while animate and playing), follows a path, and lists the
    // instance as the item while render is set.
    void frameUpdate() override;
    // Skips views the filter excludes, poses the skeleton and runs the semaphore events,
    // then the model object's visibility step.
    void onVisible() override;

    GsBonedMeshInstance* instance() const { return m_instance.get(); }
    GsAnimPlayer& player() const { return *m_player; }
    GsAnimStateList& states() const { return *m_states; }
    int32_t animationCount() const { return m_animationCount; }
    int32_t animate() const { return m_animate; }
    int32_t render() const { return m_render; }
    int32_t playing() const { return m_playing; }
    int32_t viewFilter() const { return m_viewFilter; }

private:
    // Plays state `index`; false (nothing changes) outside the state list.
    bool playState(int32_t index);
    // Poses the skeleton at the player's time and updates it.
    void poseNow();
    // 1 for "true", "on" or "1" in any case.
    static int32_t wordFlag(const BcString& word);

    GsBonedMesh* m_mesh;
    std::unique_ptr<GsBonedMeshInstance> m_instance;
    GsAnimSet* m_animations;
    std::unique_ptr<GsAnimPlayer> m_player;
    std::unique_ptr<GsAnimStateList> m_states;
    int32_t m_animationCount;
    int32_t m_animate;
    int32_t m_render;
    int32_t m_playing;
    int32_t m_viewFilter;
};
