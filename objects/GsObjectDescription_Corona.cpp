#include "objects/GsObjectDescription_Corona.h"

#include "objects/Corona.h"
#include "objects/CoronaDefinition.h"
#include "scene/GsBitmapRequest.h"
#include "world/GsLevel.h"

#include <new>

GsObjectDescription_Corona::GsObjectDescription_Corona(int32_t zoneIndex, const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "Corona");
    m_definition = findCoronaDefinition(textAt(44));
    if (m_definition)
    {
        ++m_definition->referenceCount();
        if (m_definition->texture.length() != 0)
            newBitmapRequest()->setTarget(&m_bitmap, m_definition->texture);
    }
}

GsObjectDescription* GsObjectDescription_Corona::create(const uint8_t* record, int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_Corona(zoneIndex, record);
}

void GsObjectDescription_Corona::createInstance()
{
    new Corona(textAt(12), m_zoneIndex, BcVector3(floatAt(20), floatAt(24), floatAt(28)),
               static_cast<int32_t>(word(48)), m_definition, m_bitmap);
}

// The coronas made from this record keep using the definition, so dropping the reference
// never deletes it here: the definition table frees the definitions nobody holds at its end.
GsObjectDescription_Corona::~GsObjectDescription_Corona()
{
    if (m_definition && m_definition->referenceCount() > 0)
        --m_definition->referenceCount();
}
