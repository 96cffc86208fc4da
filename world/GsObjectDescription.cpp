/*
 * Reads typed fields out of a level record and turns them into names, objects and budget draws for
 * the derived descriptions. Text fields hold a reference that the current level resolves, so those
 * reads depend on GsLevel::current(), while plain words and floats need only the record. The log
 * lines take the record's own name from offset 12.
 */
#include "world/GsObjectDescription.h"

#include "base/BcLog.h"
#include "world/GsEditorObjectTypeRegistry.h"
#include "world/GsLevel.h"
#include "world/GsObjectRegistry.h"
#include "world/GsWorldObject.h"

#include <cstring>

GsObjectDescription::GsObjectDescription(int32_t zoneIndex, const uint8_t* record)
    : m_zoneIndex(zoneIndex), m_record(record)
{
    // The derived part is not constructed yet, so a virtual call made on this object during
    // enrolment would not reach a derived override.
    GsEditorObjectTypeRegistry::instance().enrol(this);
}

uint32_t GsObjectDescription::word(uint32_t offset) const
{
    uint32_t value = 0;
    // Copied bytewise because a field may sit at an address not aligned for a 4-byte read.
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

BcPooledString GsObjectDescription::nameIdAt(uint32_t offset) const
{
    BcPooledString nameId;
    if (const GsLevel* level = GsLevel::current())
        level->internLevelString(nameId, word(offset));
    return nameId;
}

GsWorldObject* GsObjectDescription::worldObjectAt(uint32_t offset, const char* typeName) const
{
    const BcString name = textAt(offset);
    GsNamedObject* object = GsObjectRegistry::instance()->findObject(nameIdAt(offset));
    // An object of another class under this name casts to null and is reported just like a missing
    // one.
    GsWorldObject* worldObject = object ? bcCast<GsWorldObject>(object) : nullptr;
    if (!worldObject)
        logError("%s %s: no world object named \"%s\", step skipped\n", typeName,
                 textAt(12).c_str(), name.c_str());
    return worldObject;
}

bool GsObjectDescription::drawFromBudget(BcVenueBudget::Kind kind, uint64_t amount,
                                         const char* typeName) const
{
    GsLevel* level = GsLevel::current();
    if (!level)
        return true;
    BcVenueBudget& budget = level->budget();
    // The names are only needed for the line of a refusal.
    if (amount <= budget.left(kind))
        return budget.take(kind, amount, "", "");
    BcString what;
    what.format("%s \"%s\"", typeName, textAt(12).c_str());
    return budget.take(kind, amount, what.c_str(), level->recordPlace(m_record).c_str());
}

uint64_t GsObjectDescription::drawSomeFromBudget(BcVenueBudget::Kind kind, uint64_t wanted,
                                                 uint64_t unit, const char* typeName) const
{
    GsLevel* level = GsLevel::current();
    if (!level)
        return wanted;
    BcVenueBudget& budget = level->budget();
    // With enough left for the whole wish, no names are needed; otherwise takeSome decides how
    // many units fit and gets the names for its line.
    if (wanted <= budget.left(kind))
        return budget.takeSome(kind, wanted, unit, "", "");
    BcString what;
    what.format("%s \"%s\"", typeName, textAt(12).c_str());
    return budget.takeSome(kind, wanted, unit, what.c_str(), level->recordPlace(m_record).c_str());
}

void GsObjectDescription::reportSkipped(const char* typeName, const char* why) const
{
    logError("%s %s: %s, step skipped\n", typeName, textAt(12).c_str(), why);
}
