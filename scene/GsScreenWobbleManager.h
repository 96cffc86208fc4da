#pragma once

#include "base/BcSingletonObject.h"
#include "base/BcString.h"
#include "base/BcVector3.h"
#include "scene/GsScreenWobble.h"

#include <cstdint>
#include <memory>
#include <vector>

// The live screen wobbles, owned. Camera objects set the position (the eye) and, while any
// wobble lives, move the eye by apply. Main thread only.
class GsScreenWobbleManager : public BcSingletonObject<GsScreenWobbleManager>
{
    BC_DECLARE_CLASS(GsScreenWobbleManager, BcSingletonObject<GsScreenWobbleManager>)

public:
    // A strength given as a number, or one of "violent", "fierce", "verystrong", "strong",
    // "moderate", "light" (any case); any other word gives 1.0.
    static float strengthOf(const BcString& strength);

    // Starts a wobble at `position` now: the strength fading to 0 along t^2 over `duration`
    // seconds (0 or less: it stays at 0 and never ends), frequency 5, weighted by the eye's
    // distance between the two radii.
    void addWobble(const BcVector3& position, const BcString& strength, float duration,
                   float innerRadius, float outerRadius);
    // Appends a copy of a wobble made by the caller.
    void addRecord(const GsScreenWobble& wobble);
    // Takes the wobble at `index` out and deletes it; nothing out of range.
    void remove(int32_t index);

    // Updates every wobble in order: finished ones are deleted, the others add their offset
    // to `point`. Returns the number of wobbles left.
    int32_t apply(BcVector3& point);

    int32_t count() const { return static_cast<int32_t>(m_wobbles.size()); }
    const GsScreenWobble& wobble(int32_t index) const { return *m_wobbles[index]; }

    BcVector3 position{0.0f, 0.0f, 0.0f}; // the eye

private:
    std::vector<std::unique_ptr<GsScreenWobble>> m_wobbles;
};
