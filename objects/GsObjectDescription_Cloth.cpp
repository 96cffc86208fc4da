/*
 * Builds a cloth in stages. The constructor requests the front and back bitmaps, createInstance
 * makes the cloth, and postLoad checks its cost against the shared budget, adds the strands, pins
 * their ends and settles the cloth. The order matters: pinning needs both the strands and the
 * named objects to exist, and settling comes after the pins are in place.
 */
#include "objects/GsObjectDescription_Cloth.h"

#include "base/BcBox.h"
#include "objects/Cloth.h"
#include "scene/GsBitmapRequest.h"
#include "world/GsLevel.h"
#include "world/GsScriptValue.h"
#include "world/GsTransform.h"
#include "world/GsWorldObject.h"

#include <new>

namespace
{
// An object without a transform counts as standing at the origin, so an end pinned to it goes to
// 0, 0, 0.
BcVector3 translationOf(const GsWorldObject& object)
{
    return object.transform() ? object.transform()->position : BcVector3(0, 0, 0);
}
} // namespace

GsObjectDescription_Cloth::GsObjectDescription_Cloth(int32_t zoneIndex, const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "Cloth");
    const BcString front = textAt(48);
    if (front.length() != 0)
        newBitmapRequest()->setTarget(&m_front, front);
    const BcString back = textAt(52);
    if (back.length() != 0)
        newBitmapRequest()->setTarget(&m_back, back);
}

GsObjectDescription* GsObjectDescription_Cloth::create(const uint8_t* record, int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_Cloth(zoneIndex, record);
}

void GsObjectDescription_Cloth::createInstance()
{
    const BcBox limits(BcVector3(floatAt(104), floatAt(108), floatAt(112)),
                       BcVector3(floatAt(116), floatAt(120), floatAt(124)));
    m_cloth =
        new Cloth(textAt(12), m_zoneIndex, word(44), m_front, m_back, word(84), floatAt(88), limits,
                  GsScriptValue(textAt(144)), BcVector3(floatAt(128), floatAt(132), floatAt(136)),
                  floatAt(148), floatAt(56), word(152), floatAt(100));
}

void GsObjectDescription_Cloth::postLoad()
{
    if (!m_cloth)
        return;
    // The venue's cloth work bounds all its cloths together: a cloth past it is left out
    // before any of its points are made.
    const uint64_t cost = m_cloth->stepCostAfterAdding(word(76), floatAt(80));
    // A cost of 0 takes nothing from the budget, and the cloth goes on to addStrands.
    if (cost > 0 && !drawFromBudget(BcVenueBudget::kClothWork, cost, "Cloth"))
    {
        m_cloth->leaveOut();
        return;
    }
    // A cloth beyond what one may cost a step is cut here (logged by the cloth): the second
    // end pins the last point it kept.
    m_cloth->addStrands(word(76), floatAt(80));
    pinEnd(60, 64, 0, 92);
    // The count is read only after addStrands, which may have cut it. With 10 points kept, the
    // second end pins point 9; with 0 points the index would be -1, hence the separate branch.
    if (m_cloth->pointsPerStrand() == 0)
    {
        if (textAt(68).length() != 0)
            reportSkipped("Cloth", "no points per strand to pin the second end at");
    }
    else
        pinEnd(68, 72, static_cast<int32_t>(m_cloth->pointsPerStrand()) - 1, 96);
    m_cloth->settle();
}

void GsObjectDescription_Cloth::pinEnd(uint32_t firstOffset, uint32_t secondOffset, int32_t point,
                                       uint32_t listOffset)
{
    // An empty first name leaves this end unpinned, even when a second name is given.
    if (textAt(firstOffset).length() == 0)
        return;
    GsWorldObject* first = worldObjectAt(firstOffset, "Cloth");
    if (!first)
        return;
    // One object gives no line to spread strands along, so a cloth with more than one strand is
    // left unpinned at this end, and nothing is logged.
    if (textAt(secondOffset).length() == 0)
    {
        // A lone strand hangs from the one object at this end's point.
        if (m_cloth->strands().size() == 1)
            m_cloth->setPoint(0, point, translationOf(*first));
        return;
    }
    // A second name that finds no object leaves the whole end unpinned; it does not fall back to
    // the single-object case above.
    GsWorldObject* second = worldObjectAt(secondOffset, "Cloth");
    if (!second)
        return;
    pinStrands(point, translationOf(*first), translationOf(*second), textAt(listOffset));
}

void GsObjectDescription_Cloth::pinStrands(int32_t point, const BcVector3& first,
                                           const BcVector3& second, const BcString& list)
{
    m_cloth->pinStrandsAlongLine(point, first, second, list);
}
