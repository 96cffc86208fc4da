/*
 * Turns one record into a model in two steps. The constructor draws on the venue's budget, then
 * issues requests for the mesh and the animation set, handing them the addresses of the members to
 * fill. createInstance() passes those members on, so it belongs after the requests are done.
 */
#include "objects/GsObjectDescription_AnimatingModel.h"

#include "base/BcTokeniser.h"
#include "models/GsAnimRequest.h"
#include "models/GsBonedMeshRequest.h"
#include "objects/AnimatingModel.h"
#include "world/GsLevel.h"

#include <memory>
#include <new>
#include <vector>

GsObjectDescription_AnimatingModel::GsObjectDescription_AnimatingModel(int32_t zoneIndex,
                                                                       const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.2", record, "AnimatingModel");
    m_leftOut = !drawFromBudget(BcVenueBudget::kAnimatedModels, 1, "AnimatingModel");
    if (m_leftOut)
        return;
    GsBonedMeshRequest::create()->set(&m_mesh, textAt(44));
    std::vector<BcString> used;
    for (uint32_t slot = 0; slot < 8; ++slot)
    {
        const BcString animation = textAt(48 + 8 * slot);
        if (animation.equalsNoCase("none"))
            continue;
        // A slot word of 0 loops its animation.
        m_modes[used.size()] = word(52 + 8 * slot) == 0 ? 1 : 0;
        // Modes are indexed by used animations, not by slot: with slots walk, none, run, the mode
        // of run lands in m_modes[1]. The push must follow that write, which takes the old size as
        // its index.
        used.push_back(animation);
    }
    m_animationCount = static_cast<int32_t>(used.size());
    const std::unique_ptr<char[]> setName(makeUniqueName());
    GsAnimRequest::create()->setFiles(&m_animations, setName.get(), used);
}

GsObjectDescription* GsObjectDescription_AnimatingModel::create(const uint8_t* record,
                                                                int32_t zoneIndex)
{
    // Gives null when memory runs out, so the caller must check.
    return new (std::nothrow) GsObjectDescription_AnimatingModel(zoneIndex, record);
}

void GsObjectDescription_AnimatingModel::createInstance()
{
    if (m_leftOut)
        return;
    new AnimatingModel(textAt(12), m_zoneIndex, m_animationCount, m_modes,
                       BcVector3(floatAt(20), floatAt(24), floatAt(28)),
                       BcVector3(floatAt(32), floatAt(36), floatAt(40)), word(112), word(116),
                       m_mesh, m_animations, word(120));
}
