/*
 * Turns one record into a pool of motes sized to what the venue can spare. The constructor settles
 * the size first and then requests the bitmap into m_bitmap; createInstance() uses both. A record
 * that is granted nothing skips the request and the object alike.
 */
#include "objects/GsObjectDescription_AtmosphereBlims.h"

#include "objects/AtmosphereBlims.h"
#include "scene/GsBitmapRequest.h"
#include "world/GsLevel.h"

#include <algorithm>
#include <new>

GsObjectDescription_AtmosphereBlims::GsObjectDescription_AtmosphereBlims(int32_t zoneIndex,
                                                                         const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "AtmosphereBlims");
    // The pool as the object would size it, cut to what the venue has left.
    const uint32_t wanted = std::min<uint32_t>(word(56), AtmosphereBlims::kMaxBlims);
    // A record asking for 0 draws nothing from the budget and is not left out: its object is still
    // made, with a count of 0.
    if (wanted > 0)
    {
        m_count = static_cast<uint32_t>(
            drawSomeFromBudget(BcVenueBudget::kBlims, wanted, 1, "AtmosphereBlims"));
        // A partial grant is enough: 50 wanted and 30 granted makes a pool of 30. Only a grant of
        // 0 leaves the record out.
        m_leftOut = m_count == 0;
        if (m_leftOut)
            return;
    }
    const BcString bitmapName = textAt(68);
    // Without a name no request is made and m_bitmap stays null.
    if (bitmapName.length() != 0)
        newBitmapRequest()->setTarget(&m_bitmap, bitmapName);
}

GsObjectDescription* GsObjectDescription_AtmosphereBlims::create(const uint8_t* record,
                                                                 int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_AtmosphereBlims(zoneIndex, record);
}

void GsObjectDescription_AtmosphereBlims::createInstance()
{
    if (m_leftOut)
        return;
    new AtmosphereBlims(textAt(12), m_zoneIndex, BcVector3(floatAt(20), floatAt(24), floatAt(28)),
                        BcVector3(floatAt(44), floatAt(48), floatAt(52)),
                        // A record past the pool cap keeps its own line for the cut.
                        m_count == AtmosphereBlims::kMaxBlims ? word(56) : m_count, floatAt(60),
                        static_cast<int32_t>(word(64)), m_bitmap);
}
