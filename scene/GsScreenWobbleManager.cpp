/*
 * Keeps the running camera shakes and adds their offsets to a point in one pass. The caller sets
 * position to the eye before apply, because each wobble is weighted by the distance from there and
 * not from the point being moved. Finished wobbles are dropped during that same pass.
 */
#include "scene/GsScreenWobbleManager.h"

#include "base/BcFrameClock.h"

float GsScreenWobbleManager::strengthOf(const BcString& strength)
{
    // Numbers are taken as they are, with no limit; the word table is searched only for other
    // strings.
    if (strength.isNumber())
        return static_cast<float>(strength.toFloat());
    static const struct
    {
        const char* word;
        float strength;
    } kWords[] = {{"violent", 1.0f}, {"fierce", 0.6f},    {"verystrong", 0.3f},
                  {"strong", 0.1f},  {"moderate", 0.04f}, {"light", 0.01f}};
    for (const auto& entry : kWords)
        if (strength.compareNoCase(entry.word) == 0)
            return entry.strength;
    return 1.0f;
}

void GsScreenWobbleManager::addWobble(const BcVector3& at, const BcString& strength, float duration,
                                      float innerRadius, float outerRadius)
{
    GsScreenWobble wobble;
    wobble.startStrength = strengthOf(strength);
    wobble.currentStrength = wobble.startStrength;
    wobble.endStrength = 0.0f;
    wobble.startFrequency = wobble.endFrequency = wobble.currentFrequency = 5.0f;
    wobble.startTime = static_cast<float>(BcFrameClock::instance()->gameTime());
    wobble.duration = duration;
    wobble.innerRadius = innerRadius;
    wobble.outerRadius = outerRadius;
    wobble.position = at;
    wobble.distanceWeighted = 1;
    wobble.curve = 1;
    addRecord(wobble);
}

void GsScreenWobbleManager::addRecord(const GsScreenWobble& wobble)
{
    // Each wobble has its own heap allocation, so a reference to one stays valid when the vector
    // grows, until that wobble is removed.
    m_wobbles.push_back(std::make_unique<GsScreenWobble>(wobble));
}

void GsScreenWobbleManager::remove(int32_t index)
{
    // Erasing destroys the wobble and moves later ones down by one index.
    if (index >= 0 && index < count())
        m_wobbles.erase(m_wobbles.begin() + index);
}

int32_t GsScreenWobbleManager::apply(BcVector3& point)
{
    for (int32_t i = 0; i < count();)
    {
        GsScreenWobble& wobble = *m_wobbles[i];
        if (wobble.update(position))
        {
            // The next wobble has moved into slot i, so i must not advance here or that one would
            // be skipped for this frame.
            remove(i);
            continue;
        }
        wobble.apply(point);
        ++i;
    }
    return count();
}
