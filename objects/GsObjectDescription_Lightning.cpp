#include "objects/GsObjectDescription_Lightning.h"

#include "objects/Lightning.h"
#include "scene/GsBitmapRequest.h"
#include "world/GsLevel.h"
#include "world/GsScriptValue.h"

#include <algorithm>
#include <new>

GsObjectDescription_Lightning::GsObjectDescription_Lightning(int32_t zoneIndex,
                                                             const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "Lightning");
    // The most segments its bolts may draw a frame, whatever the distance between its ends;
    // with less left in the venue its bolts are cut into fewer pieces, one each at least.
    const uint64_t bolts =
        static_cast<uint64_t>(std::clamp(static_cast<int32_t>(word(64)), 0, Lightning::kMaxBolts));
    const uint64_t most = static_cast<uint64_t>(Lightning::kMaxPiecesPerBolt);
    m_pieceLimit = Lightning::kMaxPiecesPerBolt;
    if (bolts > 0)
    {
        const uint64_t given =
            drawSomeFromBudget(BcVenueBudget::kLightningSegments, bolts * most, bolts, "Lightning");
        m_leftOut = given == 0;
        if (m_leftOut)
            return;
        m_pieceLimit = static_cast<int32_t>(std::min(most, given / bolts));
    }
    const BcString bitmapName = textAt(124);
    if (bitmapName.length() != 0)
        newBitmapRequest()->setTarget(&m_bitmap, bitmapName);
}

GsObjectDescription* GsObjectDescription_Lightning::create(const uint8_t* record, int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_Lightning(zoneIndex, record);
}

void GsObjectDescription_Lightning::createInstance()
{
    if (m_leftOut)
        return;
    Lightning::Shape shape;
    shape.unused[0] = floatAt(52);
    shape.unused[1] = floatAt(56);
    shape.kind = static_cast<int32_t>(word(60));
    shape.boltCount = static_cast<int32_t>(word(64));
    shape.piecesPer100 = floatAt(68);
    shape.jitter = floatAt(72);
    shape.jitterBoostChance = floatAt(76);
    shape.jitterBoostMin = floatAt(80);
    shape.jitterBoostMax = floatAt(84);
    shape.pointsPer100 = floatAt(96);
    shape.displacement = floatAt(100);
    shape.displacementBoostChance = floatAt(104);
    shape.displacementBoostMin = floatAt(108);
    shape.displacementBoostMax = floatAt(112);
    shape.morphBase = floatAt(116);
    shape.morphRandom = floatAt(120);
    auto* lightning = new Lightning(
        textAt(12), m_zoneIndex, BcVector3(floatAt(20), floatAt(24), floatAt(28)),
        GsScriptValue(textAt(48)), shape, GsScriptValue(textAt(92)), GsScriptValue(textAt(132)),
        nameIdAt(136), nameIdAt(140), static_cast<int32_t>(word(144)), m_bitmap);
    lightning->setPieceLimit(m_pieceLimit);
}
