#include "game/frontend/ZezovTopState.h"

#include "base/BcConsole.h"
#include "game/match/ComputerThrower.h"
#include "game/match/HumanThrower.h"
#include "base/BcLog.h"
#include "base/BcRandom.h"
#include "base/BcTimer.h"
#include "platform/OsCore.h"
#include "platform/OsTopState.h"
#include "world/GsGameSettings.h"

namespace
{

ZezovTopState*& gamePointer()
{
    static ZezovTopState* game = nullptr;
    return game;
}

} // namespace

ZezovTopState::ZezovTopState()
    : humanThrower(std::make_unique<HumanThrower>()),
      computerThrower(std::make_unique<ComputerThrower>())
{
    setName("ZezovTopState");
    gamePointer() = this;
    // On the virtual clock of a headless run the timer reads the same here every run, and
    // so does every draw of the generator after it.
    const auto seed = static_cast<int32_t>(BcTimer::instance()->milliseconds());
    randomSeed(seed);
    logMessage("ZezovTopState: random seed %d", static_cast<int>(seed));
}

ZezovTopState::~ZezovTopState()
{
    if (gamePointer() == this)
        gamePointer() = nullptr;
}

ZezovTopState* ZezovTopState::game()
{
    return gamePointer();
}

void ZezovTopState::quitGame()
{
    if (OsTopState* root = OsCore::instance()->rootState())
        root->requestExit();
}

void ZezovTopState::onFirstUpdate()
{
    // The settings bind the keys of "Game.ini" (the console's among them) when first asked.
    GsGameSettings::instance();
    // The front end's first level load closes the console that start-up opened.
    BcConsole* console = BcConsole::instance();
    if (console && console->displayMode() == BcConsole::kFullScreen)
        console->setDisplayMode(BcConsole::kClosing);
}

int32_t ZezovTopState::run()
{
    return 0;
}
