#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace sys
{

// One reading of the pad. Axes 0-3 are the left stick's X and Y and the right stick's X
// and Y (y grows downwards), each 0..10000 with 5000 at rest. Buttons 0-15 in the
// engine's order: triangle, circle, cross, square (the four face buttons from the top,
// clockwise), L2, R2, L1, R1, select, start, R3, L3, then the d-pad up, right, down, left.
struct PadState
{
    static constexpr int axisCount = 4;
    static constexpr int buttonCount = 16;
    static constexpr int axisMinimum = 0;
    static constexpr int axisCentre = 5000;
    static constexpr int axisMaximum = 10000;
    static constexpr uint8_t pressed = 0x80; // a button's byte while held; 0 otherwise

    std::array<int, axisCount> axes = {axisCentre, axisCentre, axisCentre, axisCentre};
    std::array<uint8_t, buttonCount> buttons = {};
};

enum class PadBackend
{
    none,     // no pad
    scripted, // states from a script (tests, headless runs)
    sdl,      // the first game controller SDL2 finds
};

// The game pad: the first attached game controller. The engine opens it once, acquires
// it, and each frame polls it and reads its state. When the pad is lost (unplugged),
// poll() fails; acquire() then makes one attempt to get a pad back and returns at once:
// the engine calls it at most once a frame, so a missing pad never stalls the game.
// Results: 0 for success, a negative code for failure. Main thread only.
class Pad
{
public:
    enum Result
    {
        ok = 0,
        inputLost = -1,   // the pad went away; acquire() to get it back
        notAcquired = -2, // acquire() first
        noDevice = -3,    // no pad attached at open()
    };

    virtual ~Pad() = default;

    // The backend chosen from the environment: ZEZOV_PAD=none|scripted|sdl; by default
    // scripted when a pad script is given (ZEZOV_PAD_SCRIPT, ZEZOV_PAD_SCRIPT_FILE), sdl
    // when SDL2 is built and the window is a real one, else none.
    static std::unique_ptr<Pad> create(bool realWindow);
    static PadBackend chooseBackend(const char* requested, bool scriptGiven, bool sdlBuilt,
                                    bool realWindow);

    virtual PadBackend backend() const = 0;
    // Finds the first attached pad; noDevice when there is none.
    virtual int open() = 0;
    virtual void close() = 0;
    // One attempt to take the pad (again); inputLost while no pad is attached.
    virtual int acquire() = 0;
    virtual void unacquire() = 0;
    // Fetches the pad's state; inputLost once when the pad went away, then notAcquired.
    virtual int poll() = 0;
    // The state fetched by the last successful poll.
    virtual int state(PadState& state) const = 0;
};

} // namespace sys
