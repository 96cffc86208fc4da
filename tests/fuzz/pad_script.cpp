/*
 * Runs fuzzer bytes as script text through a fresh pad per input; no result is compared, so only a
 * crash or hang fails.
 */
#include "sys/input/ScriptedPad.h"
#include "sys/os/SysLog.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tools/ScriptTextWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace
{
void quietSink(const char*) {}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The seed covers a button, an axis, and an unplug at 6 undone by a plug at 9.
    seedFuzzCorpus(*argc, *argv,
                   tools::writeTimedScript({{0, "button 1 down"},
                                            {2, "axis 0 7500"},
                                            {4, "button 1 up"},
                                            {6, "unplug"},
                                            {9, "plug"},
                                            {12, "axis 3 0"}}));
    return 0;
}

// A scripted pad's script from arbitrary bytes, then polled as the engine polls it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sys::setLogSink(quietSink);
    sys::ScriptedPad pad;
    // The view carries the size because fuzzer data has no terminating NUL.
    pad.addScriptText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    pad.open();
    pad.acquire();
    sys::PadState state;
    for (int poll = 0; poll < 64; ++poll)
    {
        // A failed poll spends its round on acquiring again, so a pad that stays unplugged still
        // ends after 64.
        if (pad.poll() != sys::Pad::ok)
            pad.acquire();
        else
            pad.state(state);
    }
    return 0;
}
