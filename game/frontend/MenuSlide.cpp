/*
 * Moves two pictures by elapsed time. A start sets the target, a direction flag and a zero clock;
 * each render then adds deltaMs until the shown picture reaches its end. Which pictures these are
 * and the direction stay in the menu's fields behind Pictures; the slide keeps just the clock and
 * the geometry.
 */
#include "game/frontend/MenuSlide.h"

#include "game/frontend/ZezovMenuState.h"
#include "scene/GsSprite.h"

MenuSlide::MenuSlide(float restX, float restY, float restZ, float nextTravel, float previousTravel,
                     float distance, float durationMs)
    : m_rest{restX, restY, restZ}, m_nextEnd(restY + nextTravel),
      m_previousEnd(restY - previousTravel), m_distance(distance), m_durationMs(durationMs)
{
}

void MenuSlide::start(const Pictures& pictures, bool toNext, int32_t target)
{
    pictures.target = target;
    (toNext ? pictures.toNext : pictures.toPrevious) = 1;
    m_elapsedMs = 0.0f;
}

void MenuSlide::stop(const Pictures& pictures)
{
    pictures.toNext = 0;
    pictures.toPrevious = 0;
}

void MenuSlide::render(const Pictures& pictures, float deltaMs, const Draw& draw)
{
    if (sliding(pictures))
    {
        m_elapsedMs += deltaMs;
        const bool toNext = pictures.toNext != 0;
        const float end = toNext ? m_nextEnd : m_previousEnd;
        const float y = menuTimeRamp(m_elapsedMs, 0.0f, m_durationMs, m_rest[1], end);
        if (toNext ? y < end : y > end)
        {
            draw(pictures.target, toNext ? y - m_distance : y + m_distance);
            draw(pictures.shown, y);
            return;
        }
        // Swapped before the draw below, so the frame of arrival already shows the new picture at
        // rest.
        pictures.shown = pictures.target;
        stop(pictures);
    }
    draw(pictures.shown, m_rest[1]);
}

void MenuSlide::drawAt(GsSprite& sprite, float y) const
{
    sprite.draw({m_rest[0], y, m_rest[2]}, 0.0f, 0, 1, 0);
}
