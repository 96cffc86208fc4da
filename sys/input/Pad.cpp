/*
 * Decides which kind of pad the game reads and builds it. create gathers the environment and the
 * build's SDL support, chooseBackend turns them into a choice, and create makes the matching
 * object. A recognised ZEZOV_PAD value wins over a given script, and a script wins over SDL.
 */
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
        // chooseBackend does not pick sdl when sdlBuilt is false; the case would end in a NonePad
        // like the one below.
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
    // An empty value counts as unset: the defaults apply and no notice is written.
    const bool asked = requested && requested[0];
    // The comparison is exact, so "SDL" in capitals gets the default choice and the notice at the
    // end.
    if (asked && std::strcmp(requested, "none") == 0)
        return PadBackend::none;
    if (asked && std::strcmp(requested, "scripted") == 0)
        return PadBackend::scripted;
    if (asked && std::strcmp(requested, "sdl") == 0)
    {
        // An sdl request that cannot be met gives no pad, even when a script was supplied.
        if (sdlBuilt)
            return PadBackend::sdl;
        noticeLine("ZEZOV_PAD=sdl: this build has no SDL2; no pad is read.");
        return PadBackend::none;
    }
    PadBackend chosen = PadBackend::none;
    if (scriptGiven)
        chosen = PadBackend::scripted;
    else if (sdlBuilt && realWindow)
        chosen = PadBackend::sdl;
    // A value the user gave is never dropped without a word, whatever the log shows.
    if (asked)
        noticeLine("ZEZOV_PAD=%s is not a value it takes (none, scripted or sdl); using %s.",
                   requested,
                   chosen == PadBackend::scripted ? "scripted"
                   : chosen == PadBackend::sdl    ? "sdl"
                                                  : "none");
    return chosen;
}

} // namespace sys
