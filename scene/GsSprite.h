#pragma once

#include <cstdint>

class GsBitmap;

// A 2-D quad with a bitmap, a colour and a size, drawn through the freeform batcher.
//
// The batcher is not built yet: draw() counts the sprite's draws and keeps where it was last
// drawn, and puts nothing on the screen.
class GsSprite
{
public:
    struct Extent
    {
        float width;
        float height;
    };
    struct Position
    {
        float x;
        float y;
        float z;
    };

    // No bitmap, colour (1, 1, 1, 1), size 1 x 1.
    GsSprite() = default;

    // The bitmap is not owned (its resource level owns it); null draws without one.
    void setBitmap(GsBitmap* bitmap) { m_bitmap = bitmap; }
    GsBitmap* bitmap() const { return m_bitmap; }
    // The size, which callers overwrite in place (640 x 480 is the whole virtual screen).
    Extent& size() { return m_size; }
    const Extent& size() const { return m_size; }
    float alpha() const { return m_colour[3]; }
    void setAlpha(float alpha) { m_colour[3] = alpha; }

    // Draws at `position` turned by `angle` (radians); `screenSpace` 1 places it in the
    // 640 x 480 virtual screen; `edge` draws an edge.
    void draw(const Position& position, float angle, int32_t flags, int32_t screenSpace,
              int32_t edge);

    int32_t drawCount() const { return m_drawCount; }
    const Position& lastPosition() const { return m_lastPosition; }

private:
    GsBitmap* m_bitmap = nullptr;
    float m_colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    Extent m_size = {1.0f, 1.0f};
    int32_t m_drawCount = 0;
    Position m_lastPosition = {0.0f, 0.0f, 0.0f};
};
