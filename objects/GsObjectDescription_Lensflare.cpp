/*
 * Makes a lens flare if the venue's budget allows one more. The constructor draws from the budget
 * before anything else, and the outcome, kept in m_leftOut, decides both whether a bitmap is
 * requested and whether createInstance builds the flare.
 */
#include "objects/GsObjectDescription_Lensflare.h"

#include "objects/Lensflare.h"
#include "scene/GsBitmapRequest.h"
#include "world/GsLevel.h"

#include <new>

GsObjectDescription_Lensflare::GsObjectDescription_Lensflare(int32_t zoneIndex,
                                                             const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    m_leftOut = !drawFromBudget(BcVenueBudget::kLensflares, 1, "Lensflare");
    if (m_leftOut)
        return;
    const BcString bitmapName = textAt(44);
    if (bitmapName.length() != 0)
        newBitmapRequest()->setTarget(&m_bitmap, bitmapName);
}

GsObjectDescription* GsObjectDescription_Lensflare::create(const uint8_t* record, int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_Lensflare(zoneIndex, record);
}

void GsObjectDescription_Lensflare::createInstance()
{
    if (m_leftOut)
        return;
    const float colour[3] = {floatAt(48), floatAt(52), floatAt(56)};
    // Holds one float more than kParameterCount, read from consecutive words: element i comes from
    // 60 + 4 * i, so element 2 is at 68.
    float parameters[1 + Lensflare::kParameterCount];
    for (int i = 0; i < 1 + Lensflare::kParameterCount; ++i)
        parameters[i] = floatAt(60 + 4 * static_cast<uint32_t>(i));
    new Lensflare(textAt(12), m_zoneIndex, BcVector3(floatAt(20), floatAt(24), floatAt(28)),
                  floatAt(96), m_bitmap, colour, parameters);
}
