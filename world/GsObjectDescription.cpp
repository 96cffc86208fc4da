#include "world/GsObjectDescription.h"

#include "world/GsEditorObjectTypeRegistry.h"
#include "world/GsLevel.h"

#include <cstring>

GsObjectDescription::GsObjectDescription(int32_t zoneIndex, const uint8_t* record)
    : m_zoneIndex(zoneIndex), m_record(record)
{
    GsEditorObjectTypeRegistry::instance().enrol(this);
}

uint32_t GsObjectDescription::word(uint32_t offset) const
{
    uint32_t value = 0;
    std::memcpy(&value, m_record + offset, 4);
    return value;
}

float GsObjectDescription::floatAt(uint32_t offset) const
{
    float value = 0.0f;
    std::memcpy(&value, m_record + offset, 4);
    return value;
}

BcString GsObjectDescription::textAt(uint32_t offset) const
{
    const GsLevel* level = GsLevel::current();
    const char* text = level ? level->levelString(word(offset)) : nullptr;
    return BcString(text ? text : "");
}
