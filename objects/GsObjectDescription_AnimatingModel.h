#pragma once

#include "world/GsObjectDescription.h"

#include <array>

class GsAnimSet;
class GsBonedMesh;

// An "AnimatingModel" record: requests its model and a set of its used animations, then makes
// the model object. A slot named "none" (any case) is unused; an empty name is still used.
class GsObjectDescription_AnimatingModel : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_AnimatingModel, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 124;

    GsObjectDescription_AnimatingModel(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;

private:
    GsBonedMesh* m_mesh = nullptr;
    // The venue had no room for the record: it requests and makes nothing.
    bool m_leftOut = false;
    GsAnimSet* m_animations = nullptr;
    int32_t m_animationCount = 0;
    std::array<uint32_t, 8> m_modes{};
};
