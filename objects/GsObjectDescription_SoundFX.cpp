/*
 * Requests a sound effect when the record is read and builds the SoundFX around it in
 * createInstance. m_effect links the two steps: the request gets its address, and createInstance
 * passes on its value.
 */
#include "objects/GsObjectDescription_SoundFX.h"

#include "objects/SoundFX.h"
#include "sound/SndEffectRequest.h"
#include "world/GsLevel.h"

#include <new>

GsObjectDescription_SoundFX::GsObjectDescription_SoundFX(int32_t zoneIndex, const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "SoundFX");
    // The request holds a pointer into this description, which therefore has to outlive it.
    SndEffectRequest::create()->set(textAt(56), &m_effect);
}

GsObjectDescription* GsObjectDescription_SoundFX::create(const uint8_t* record, int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_SoundFX(zoneIndex, record);
}

void GsObjectDescription_SoundFX::createInstance()
{
    const BcVector3 position(floatAt(20), floatAt(24), floatAt(28));
    const BcVector3 box(floatAt(44), floatAt(48), floatAt(52));
    m_object =
        new SoundFX(textAt(12), static_cast<int32_t>(word(72)), floatAt(76),
                    static_cast<int32_t>(word(84)), floatAt(60), static_cast<int32_t>(word(64)),
                    static_cast<int32_t>(word(68)), position, box, m_effect, m_zoneIndex, word(80));
}
