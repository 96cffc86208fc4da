/*
 * Plays arbitrary text as the timed script of a headless window. Each input gets its own window,
 * whose script is pumped frame by frame while the messages it yields are drained. Nothing is
 * compared: an input passes when the run comes to its end.
 */
#include "sys/os/SysLog.h"
#include "sys/window/HeadlessWindow.h"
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
    seedFuzzCorpus(*argc, *argv,
                   tools::writeTimedScript({{1, "keydown 13"},
                                            {2, "keyup 13"},
                                            {3, "mousemove 4 -2"},
                                            {4, "mousedown left shift"},
                                            {5, "mouseup left"},
                                            {6, "deactivate"},
                                            {7, "activate"},
                                            {9, "close"}}));
    return 0;
}

// A headless window's script from arbitrary bytes, then pumped until it is used up.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Set before the window opens, so that whatever it logs is dropped.
    sys::setLogSink(quietSink);
    sys::HeadlessWindow window;
    window.open(64, 64, "fuzz");
    window.addScriptText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    sys::WindowMessage message;
    // The limit of 64 pumps ends the run even when the script is not finished by then.
    for (int frame = 0; frame < 64 && !window.scriptFinished(); ++frame)
    {
        window.pump();
        while (window.nextMessage(message))
        {
        }
    }
    int dx = 0;
    int dy = 0;
    window.takeMouseMotion(dx, dy);
    return 0;
}
