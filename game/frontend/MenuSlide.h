#pragma once

#include <cstdint>
#include <functional>

class GsSprite;

// The motion of a menu's picture slide: the picture shown leaves its place at rest for the
// next picture's end (up) or the previous one's (down) over a set time, while the incoming
// picture follows it at a fixed distance; once the shown picture gets there, the incoming one
// rests in its place. The menu keeps which pictures these are and the two direction flags in
// fields of its own (the names its callers know); the slide moves them.
class MenuSlide
{
public:
    // The menu's fields a slide reads and moves.
    struct Pictures
    {
        int32_t& shown;      // at rest, or leaving
        int32_t& target;     // coming in
        int32_t& toNext;     // 1 while sliding to the next picture
        int32_t& toPrevious; // 1 while sliding to the previous one
    };
    // Draws picture `index` at height `y` (clip space).
    using Draw = std::function<void(int32_t index, float y)>;

    // `rest` is the picture's place at rest (clip space); the shown picture travels
    // `nextTravel` up to the next picture's end and `previousTravel` down to the previous
    // one's, in `durationMs`; the incoming picture keeps `distance` from it.
    MenuSlide(float restX, float restY, float restZ, float nextTravel, float previousTravel,
              float distance, float durationMs);

    // Starts a slide to `target`, towards the next picture's end or the previous one's.
    void start(const Pictures& pictures, bool toNext, int32_t target);
    // Ends any slide where it stands (the shown picture stays).
    static void stop(const Pictures& pictures);
    // Steps a running slide by `deltaMs` and draws both pictures, or the shown one at rest;
    // a slide that has arrived makes the incoming picture the one shown.
    void render(const Pictures& pictures, float deltaMs, const Draw& draw);
    // Draws `sprite` at the rest position's x and z and height `y`.
    void drawAt(GsSprite& sprite, float y) const;

    float restX() const { return m_rest[0]; }
    float restY() const { return m_rest[1]; }

private:
    static bool sliding(const Pictures& pictures)
    {
        return pictures.toNext != 0 || pictures.toPrevious != 0;
    }

    float m_rest[3];
    float m_nextEnd;
    float m_previousEnd;
    float m_distance;
    float m_durationMs;
    float m_elapsedMs = 0.0f;
};
