#pragma once

#include "world/GsObjectDescription.h"

#include "base/BcString.h"

#include <array>

class GsAnimSet;
class GsBonedMesh;

// A "PickupContainer" record: requests its model, up to four pickup models and a set of its
// animations, then makes the container. Names "none" (any case) and empty ones are unused.
class GsObjectDescription_PickupContainer : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_PickupContainer, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 96;

    GsObjectDescription_PickupContainer(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;

    static constexpr int32_t kMaxPickups = 8;
    // Requests the pickup model `model` (none for an empty name or "none") shown as `name`.
    void addPickup(const BcString& model, const BcString& name);

private:
    // Fixed room, so the slots handed to pending requests never move.
    std::array<GsBonedMesh*, kMaxPickups> m_pickupModels{};
    std::array<BcString, kMaxPickups> m_pickupNames;
    int32_t m_pickupCount = 0;
    GsBonedMesh* m_mesh = nullptr;
    // The venue had no room for the record: it requests and makes nothing.
    bool m_leftOut = false;
    GsAnimSet* m_animations = nullptr;
    int32_t m_animationCount = 0;
};
