#pragma once

#include "world/GsObjectDescription.h"

#include <cstdint>

class GsBitmap;
class Lightning;

// A "Lightning" record: requests the bolt bitmap and makes the lightning between the
// objects it names. Once every object exists it draws from the venue the segments its bolts
// draw a frame between where their ends are: a bolt cut into fewer pieces when the venue has
// less left, the lightning left out (drawing nothing) when not even one piece a bolt is.
class GsObjectDescription_Lightning : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_Lightning, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 148;

    GsObjectDescription_Lightning(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;
    void postLoad() override;

    // The segments a frame that `lightning`'s bolts draw between its ends as they are now,
    // with the record's own caps (the same number of pieces for every bolt): what the venue
    // is asked for.
    static uint64_t segmentsWanted(const Lightning& lightning);

private:
    GsBitmap* m_bitmap = nullptr;
    Lightning* m_lightning = nullptr;
};
