/*
 * Makes a lightning from a record, then limits how finely it may be drawn. createInstance copies
 * the shape values and passes on the names; postLoad, when the ends can be measured, gets the cost
 * from segmentsWanted and draws it from the shared budget. The amount granted becomes a piece
 * limit for each bolt, or the lightning is left out.
 */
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
    m_lightning = new Lightning(
        textAt(12), m_zoneIndex, BcVector3(floatAt(20), floatAt(24), floatAt(28)),
        GsScriptValue(textAt(48)), shape, GsScriptValue(textAt(92)), GsScriptValue(textAt(132)),
        nameIdAt(136), nameIdAt(140), static_cast<int32_t>(word(144)), m_bitmap);
}

uint64_t GsObjectDescription_Lightning::segmentsWanted(const Lightning& lightning)
{
    const Lightning::Shape& shape = lightning.shape();
    const uint64_t bolts = static_cast<uint64_t>(lightning.boltCount());
    // The test for no bolts also protects the division by bolts further down.
    if ((shape.kind != 0 && shape.kind != 1) || bolts == 0)
        return 0; // draws nothing
    // The length is measured at the time of the call, so ends that move later do not change what
    // postLoad has drawn from the budget.
    const double length =
        static_cast<double>((lightning.currentEnd() - lightning.currentStart()).length());
    const double wanted = Lightning::wantedPieces(shape.kind, length, shape.piecesPer100);
    // As the draw takes it: at least one piece (NaN among them), at most the cap of a bolt
    // and an equal share of the record's cap.
    const double most = static_cast<double>(std::min<uint64_t>(
        Lightning::kMaxPiecesPerBolt, static_cast<uint64_t>(Lightning::kMaxSegments) / bolts));
    // The comparison is negated because NaN fails every ordered test and must not reach the
    // integer cast. With 4 bolts, 12.7 pieces wanted and a cap of 50, the cast cuts 12.7 to 12 and
    // the result is 48.
    const uint64_t pieces = !(wanted >= 1.0) ? 1 : static_cast<uint64_t>(std::min(wanted, most));
    return bolts * pieces;
}

void GsObjectDescription_Lightning::postLoad()
{
    if (!m_lightning)
        return;
    const uint64_t bolts = static_cast<uint64_t>(m_lightning->boltCount());
    const uint64_t wanted = segmentsWanted(*m_lightning);
    // Leaving here also keeps a bolt count of 0 away from the division at the end.
    if (wanted == 0)
        return;
    // One piece for each bolt is the smallest useful grant, hence bolts as the third argument.
    const uint64_t given =
        drawSomeFromBudget(BcVenueBudget::kLightningSegments, wanted, bolts, "Lightning");
    if (given == 0)
    {
        m_lightning->leaveOut();
        return;
    }
    // Rounding down keeps the bolts together within the grant: 50 segments for 4 bolts would allow
    // 12 pieces each, 48 in all.
    m_lightning->setPieceLimit(static_cast<int32_t>(given / bolts));
}
