#pragma once

#include "base/BcVector3.h"
#include "world/GsObjectDescription.h"

class Cloth;
class GsBitmap;

// A "Cloth" record: requests the two side bitmaps, makes the cloth, and once every object
// exists adds its strands, pins both ends to named objects and lets it settle.
class GsObjectDescription_Cloth : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_Cloth, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 156;

    GsObjectDescription_Cloth(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;
    void postLoad() override;

    // Pins point `point` of the strands the list text numbers (1-based) on the line from
    // `first` to `second`.
    void pinStrands(int32_t point, const BcVector3& first, const BcVector3& second,
                    const BcString& list);

    Cloth* cloth() const { return m_cloth; }

private:
    // One end: the object named at `firstOffset`, optionally a second at `secondOffset`.
    void pinEnd(uint32_t firstOffset, uint32_t secondOffset, int32_t point, uint32_t listOffset);

    GsBitmap* m_front = nullptr;
    GsBitmap* m_back = nullptr;
    Cloth* m_cloth = nullptr;
};
