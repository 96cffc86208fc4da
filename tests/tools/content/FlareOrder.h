#pragma once

#include "render/RcRenderer.h"

#include <cstdint>
#include <string>
#include <vector>

// Where the game's last frame drew against the renderer's lens-flare pass. The pass tests each
// flare against the depth of what was drawn before it and draws the flare over it: every draw
// of the 3-D scene (in a view with perspective) must come before the pass, so that it hides the
// flares behind it, and everything the 2-D layer draws on the screen (panel movies, texts,
// sprites, as the screen recorder saw them) after it, so that no flare lies over a panel. The
// renderer keeps its record while this object exists, and the screen side is read from the
// screen recorder while one exists (GsScreenRecorder). A test calls beginFrame() before each
// frame of the game (it empties both records) and reads the frame after it, while the game
// stands still.
class FlareOrder
{
public:
    FlareOrder();
    ~FlareOrder();
    FlareOrder(const FlareOrder&) = delete;
    FlareOrder& operator=(const FlareOrder&) = delete;

    void beginFrame();
    // A line for each shader of the frame drawn on the wrong side of the flare pass.
    std::vector<std::string> misplaced() const;
    // Whether the frame queued flares and ran the pass over them.
    bool flaresDrawn() const;
    // Whether the frame drew a queue of a shader whose name holds `part` (in any case).
    bool drew(const std::string& part) const;

private:
    std::vector<RcRenderer::DrawnQueue> m_queues;
    int32_t m_passesBefore = 0;
};
