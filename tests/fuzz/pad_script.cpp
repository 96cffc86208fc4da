#include "sys/input/ScriptedPad.h"
#include "sys/os/SysLog.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace
{
void quietSink(const char*) {}
} // namespace

// A scripted pad's script from arbitrary bytes, then polled as the engine polls it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sys::setLogSink(quietSink);
    sys::ScriptedPad pad;
    pad.addScriptText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    pad.open();
    pad.acquire();
    sys::PadState state;
    for (int poll = 0; poll < 64; ++poll)
    {
        if (pad.poll() != sys::Pad::ok)
            pad.acquire();
        else
            pad.state(state);
    }
    return 0;
}
