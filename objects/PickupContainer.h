#pragma once

#include "base/BcString.h"
#include "base/BcVector3.h"
#include "world/GsModelObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class GsAnimPlayer;
class GsAnimSet;
class GsAnimStateList;
class GsBonedMesh;
class GsBonedMeshInstance;

// A boned model with up to four animations that carries up to four pickup models, each on a
// named bone of the container's model and shown or hidden by script. It keeps the zone of
// its record. It owns its instances, player and state list; the models and the set belong
// to the level's resources.
class PickupContainer : public GsModelObject
{
    BC_DECLARE_CLASS(PickupContainer, GsModelObject)

public:
    static constexpr int32_t kMaxAnimations = 4;
    static constexpr int32_t kMaxPickups = 4;
    // The container faces the other way from its record's rotation about y.
    static constexpr float kTurn = 3.1415927f;

    // `pickupModels` and `pickupBones` pair up in record order (a null model is skipped).
    PickupContainer(const BcString& name, int32_t zoneIndex, int32_t animationCount,
                    const BcVector3& position, const BcVector3& rotation, GsBonedMesh* mesh,
                    GsAnimSet* animations, const std::vector<GsBonedMesh*>& pickupModels,
                    const std::vector<BcString>& pickupBones);
    ~PickupContainer() override;

    // "playanim", "pose", "render" (pickup n, flag) and "waitforanimto".
    void handleMessage() override;
    // Advances the current animation, lists the container and the visible pickups as items
    // and runs the container's semaphore events.
    void frameUpdate() override;
    // Item 0 is placed as any model item; a pickup on its bone of the container's model, or
    // at the container when the model lacks that bone.
    void setItemTransform(int32_t i) override;

    GsBonedMeshInstance* instance() const { return m_instance.get(); }
    GsAnimPlayer& player() const { return *m_player; }
    GsAnimStateList& states() const { return *m_states; }
    int32_t pickupCount() const { return static_cast<int32_t>(m_pickupInstances.size()); }
    // Pickup k's instance and visible flag; k below pickupCount().
    GsBonedMeshInstance* pickup(int32_t k) const
    {
        return m_pickupInstances[static_cast<size_t>(k)].get();
    }
    int32_t pickupVisible(int32_t k) const { return m_pickupVisible[static_cast<size_t>(k)]; }
    // The bone names of the pickups, in the order of pickup().
    const std::vector<BcString>& pickupBones() const { return m_pickupBones; }

private:
    bool playState(int32_t index);
    // The matrix a pickup item stands at.
    BcMatrix4 pickupMatrix(const GsBonedMeshInstance* item) const;

    GsBonedMesh* m_mesh;
    std::unique_ptr<GsBonedMeshInstance> m_instance;
    GsAnimSet* m_animations;
    std::unique_ptr<GsAnimPlayer> m_player;
    std::unique_ptr<GsAnimStateList> m_states;
    [[maybe_unused]] int32_t m_animationCount; // the record's count, kept as given
    std::vector<GsBonedMesh*> m_pickupModels;
    std::vector<std::unique_ptr<GsBonedMeshInstance>> m_pickupInstances;
    std::vector<BcString> m_pickupBones;
    std::vector<int32_t> m_pickupVisible;
};
