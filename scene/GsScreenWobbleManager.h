#pragma once

#include "base/BcSingletonObject.h"
#include "base/BcString.h"
#include "base/BcVector3.h"
#include "scene/GsScreenWobble.h"

#include <memory>
#include <vector>

// The live screen wobbles. Camera objects set the position (the eye) before they apply
// them.
class GsScreenWobbleManager : public BcSingletonObject<GsScreenWobbleManager>
{
    BC_DECLARE_CLASS(GsScreenWobbleManager, BcSingletonObject<GsScreenWobbleManager>)

public:
    // A strength given as a number, or one of "violent", "fierce", "verystrong", "strong",
    // "moderate", "light" (any case); any other word gives 1.0.
    static float strengthOf(const BcString& strength);

    // Starts a wobble at `position`: the strength fading to 0 over `duration` seconds,
    // frequency 5, weighted by the distance between the two radii.
    void addWobble(const BcVector3& position, const BcString& strength, float duration,
                   float innerRadius, float outerRadius);
    // Appends a wobble made by the caller.
    void addRecord(const GsScreenWobble& wobble);

    int32_t count() const { return static_cast<int32_t>(m_wobbles.size()); }
    const GsScreenWobble& wobble(int32_t index) const { return *m_wobbles[index]; }

    BcVector3 position{0.0f, 0.0f, 0.0f};

private:
    std::vector<std::unique_ptr<GsScreenWobble>> m_wobbles;
};
