#pragma once

#include <cstdint>
#include <string>

namespace sys
{

class AudioMixer;

enum class AudioOutputKind
{
    null,    // consumes at the real-time rate of the clock; the headless default
    capture, // keeps the mix (and writes it as a WAV); advances only when told
    sdl,     // the sound card through SDL2 audio
};

// Where the mix goes: the sound card, nowhere at the real-time rate, or memory. An output
// pulls blocks from the mixer it was started with, on its own schedule.
class AudioOutput
{
public:
    virtual ~AudioOutput() = default;
    virtual AudioOutputKind kind() const = 0;
    // Starts pulling from `mixer`; 0 or a negative code.
    virtual int start(AudioMixer* mixer) = 0;
    // Stops pulling; no render call runs once it returns.
    virtual void stop() = 0;
    // Frames per second of the mix this output takes.
    virtual uint32_t rate() const = 0;
    // Outputs that follow the program's clock mix what is due by now; others do nothing.
    // Called from status queries, so that what the engine sees depends only on the clock.
    virtual void catchUp() {}
    // True when catchUp() moves the mix on.
    virtual bool followsClock() const { return false; }
    // What the mix goes to, in words for the log: "null (nothing is heard)".
    virtual std::string description() const = 0;
};

} // namespace sys
