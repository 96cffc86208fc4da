/*
 * Turns one level record into a BonePos object. The constructor checks the record's version, and
 * createInstance interns the model name through the current level before it builds the object from
 * that name and two record texts.
 */
#include "objects/GsObjectDescription_BonePos.h"

#include "base/BcPooledString.h"
#include "objects/BonePos.h"
#include "world/GsLevel.h"

#include <new>

GsObjectDescription_BonePos::GsObjectDescription_BonePos(int32_t zoneIndex, const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.2", record, "BonePos");
}

GsObjectDescription* GsObjectDescription_BonePos::create(const uint8_t* record, int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_BonePos(zoneIndex, record);
}

void GsObjectDescription_BonePos::createInstance()
{
    BcPooledString modelName;
    GsLevel::current()->internLevelString(modelName, word(44));
    new BonePos(textAt(12), modelName, textAt(48));
}
