#include "sys/input/Pad.h"

#include "sys/input/NonePad.h"
#include "sys/input/ScriptedPad.h"
#include "sys/os/Environment.h"
#include "sys/os/SysLog.h"
#ifdef ZEZOV_HAVE_SDL
#include "sys/input/SdlPad.h"
#endif

#include <cstdlib>
#include <cstring>

namespace sys
{
namespace
{

#ifdef ZEZOV_HAVE_SDL
constexpr bool sdlBuilt = true;
#else
constexpr bool sdlBuilt = false;
#endif

} // namespace

std::unique_ptr<Pad> Pad::create(bool realWindow)
{
    const bool scriptGiven =
        environmentSet("ZEZOV_PAD_SCRIPT") || environmentSet("ZEZOV_PAD_SCRIPT_FILE");
    switch (chooseBackend(std::getenv("ZEZOV_PAD"), scriptGiven, sdlBuilt, realWindow))
    {
    case PadBackend::scripted:
        return ScriptedPad::fromEnvironment();
    case PadBackend::sdl:
#ifdef ZEZOV_HAVE_SDL
        return std::make_unique<SdlPad>();
#else
        break;
#endif
    case PadBackend::none:
        break;
    }
    return std::make_unique<NonePad>();
}

PadBackend Pad::chooseBackend(const char* requested, bool scriptGiven, bool sdlBuilt,
                              bool realWindow)
{
    const bool asked = requested && requested[0];
    if (asked && std::strcmp(requested, "none") == 0)
        return PadBackend::none;
    if (asked && std::strcmp(requested, "scripted") == 0)
        return PadBackend::scripted;
    if (asked && std::strcmp(requested, "sdl") == 0)
    {
        if (sdlBuilt)
            return PadBackend::sdl;
        logLine("Pad: ZEZOV_PAD=sdl but SDL2 is not built in; no pad");
        return PadBackend::none;
    }
    if (asked)
        logLine("Pad: unknown ZEZOV_PAD \"%s\" (none, scripted or sdl); choosing by default",
                requested);
    if (scriptGiven)
        return PadBackend::scripted;
    return sdlBuilt && realWindow ? PadBackend::sdl : PadBackend::none;
}

} // namespace sys
