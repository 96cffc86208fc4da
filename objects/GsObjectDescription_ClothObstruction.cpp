#include "objects/GsObjectDescription_ClothObstruction.h"

#include "base/BcBox.h"
#include "objects/Cloth.h"
#include "world/GsLevel.h"

#include <new>

GsObjectDescription_ClothObstruction::GsObjectDescription_ClothObstruction(int32_t zoneIndex,
                                                                           const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1", record, "ClothObstruction");
}

GsObjectDescription* GsObjectDescription_ClothObstruction::create(const uint8_t* record,
                                                                  int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_ClothObstruction(zoneIndex, record);
}

void GsObjectDescription_ClothObstruction::postLoad()
{
    GsWorldObject* object = worldObjectAt(56, "ClothObstruction");
    if (!object)
        return;
    Cloth* cloth = bcCast<Cloth>(object);
    if (!cloth)
    {
        reportSkipped("ClothObstruction", "the named object is not a cloth");
        return;
    }
    const BcVector3 centre(floatAt(20), floatAt(24), floatAt(28));
    const BcVector3 half(floatAt(44) * 0.5f, floatAt(48) * 0.5f, floatAt(52) * 0.5f);
    // A box tests every point of its cloth each step: that much of the venue's cloth work.
    // One the cloth's own cost leaves no room for is left out by the cloth (logged there).
    if (cloth->hasRoomForObstructionBox() &&
        !drawFromBudget(BcVenueBudget::kClothWork,
                        static_cast<uint64_t>(cloth->strands().size()) * cloth->pointsPerStrand(),
                        "ClothObstruction"))
        return;
    cloth->addObstructionBox(BcBox(centre - half, centre + half));
}
