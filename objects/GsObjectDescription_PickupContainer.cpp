/*
 * Requests the models and animations of a pickup container, then makes the container from what
 * those requests stored. The constructor hands out addresses of its own members, so the
 * description must stay in place until the requests are done, and createInstance belongs after
 * that.
 */
#include "objects/GsObjectDescription_PickupContainer.h"

#include "base/BcTokeniser.h"
#include "models/GsAnimRequest.h"
#include "models/GsBonedMeshRequest.h"
#include "objects/PickupContainer.h"

#include "world/GsLevel.h"
#include <memory>
#include <vector>

#include <new>

GsObjectDescription_PickupContainer::GsObjectDescription_PickupContainer(int32_t zoneIndex,
                                                                         const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "PickupContainer");
    // The budget is drawn before the first request, so a record without room asks for nothing.
    m_leftOut = !drawFromBudget(BcVenueBudget::kAnimatedModels, 1, "PickupContainer");
    if (m_leftOut)
        return;
    GsBonedMeshRequest::create()->set(&m_mesh, textAt(44));
    std::vector<BcString> used;
    // Four names, at 48, 52, 56 and 60.
    for (uint32_t offset = 48; offset <= 60; offset += 4)
    {
        const BcString animation = textAt(offset);
        if (animation.length() != 0 && !animation.equalsNoCase("none"))
            used.push_back(animation);
    }
    m_animationCount = static_cast<int32_t>(used.size());
    // Four pairs of model and name, at 64, 72, 80 and 88; an unused model takes no slot, so the
    // slots in use stay contiguous.
    for (uint32_t offset = 64; offset <= 88; offset += 8)
        addPickup(textAt(offset), textAt(offset + 4));
    const std::unique_ptr<char[]> setName(makeUniqueName());
    GsAnimRequest::create()->setFiles(&m_animations, setName.get(), used);
}

GsObjectDescription* GsObjectDescription_PickupContainer::create(const uint8_t* record,
                                                                 int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_PickupContainer(zoneIndex, record);
}

void GsObjectDescription_PickupContainer::createInstance()
{
    if (m_leftOut)
        return;
    // The pickup pointers are copied into a new vector here, so a slot filled later would not
    // reach it.
    new PickupContainer(
        textAt(12), m_zoneIndex, m_animationCount, BcVector3(floatAt(20), floatAt(24), floatAt(28)),
        BcVector3(floatAt(32), floatAt(36), floatAt(40)), m_mesh, m_animations,
        std::vector<GsBonedMesh*>(m_pickupModels.begin(), m_pickupModels.begin() + m_pickupCount),
        std::vector<BcString>(m_pickupNames.begin(), m_pickupNames.begin() + m_pickupCount));
}

void GsObjectDescription_PickupContainer::addPickup(const BcString& model, const BcString& name)
{
    if (model.length() == 0 || model.equalsNoCase("none") || m_pickupCount >= kMaxPickups)
        return;
    // Model and name share one index.
    const auto slot = static_cast<size_t>(m_pickupCount++);
    m_pickupNames[slot] = name;
    GsBonedMeshRequest::create()->set(&m_pickupModels[slot], model);
}
