#include "objects/GsObjectDescription_AtmosphereBlims.h"

#include "objects/AtmosphereBlims.h"
#include "scene/GsBitmapRequest.h"
#include "world/GsLevel.h"

#include <new>

GsObjectDescription_AtmosphereBlims::GsObjectDescription_AtmosphereBlims(int32_t zoneIndex,
                                                                         const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "AtmosphereBlims");
    const BcString bitmapName = textAt(68);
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
    new AtmosphereBlims(textAt(12), m_zoneIndex, BcVector3(floatAt(20), floatAt(24), floatAt(28)),
                        BcVector3(floatAt(44), floatAt(48), floatAt(52)), word(56), floatAt(60),
                        static_cast<int32_t>(word(64)), m_bitmap);
}
