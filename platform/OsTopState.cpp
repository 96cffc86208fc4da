/*
 * Runs the outermost state of the program. The first update interns the actions and loads the
 * loading picture inside a resource level of its own, the first running update puts the game's top
 * state into its slot, and run polls the actions for the console and the exit. leaveStep gives
 * back the sprite and the resource level.
 */
#include "platform/OsTopState.h"

#include "base/BcConsole.h"
#include "base/BcResourceManager.h"
#include "platform/OsActionMap.h"
#include "platform/OsCore.h"
#include "platform/OsInputManager.h"
#include "scene/GsBitmapRequest.h"
#include "scene/GsSprite.h"

namespace
{

constexpr const char* kLoadingBitmapName = "Shaders/General/Loading.shader";

} // namespace

OsTopState::OsTopState()
{
    setName("OsTopState");
}

OsTopState::~OsTopState()
{
    // Covers destruction without a leaveStep; after one the pointer is null and this does nothing.
    delete m_loadingSprite;
}

void OsTopState::onFirstUpdate()
{
    OsInputManager::instance()->enableController(1);
    OsActionMap* actions = OsActionMap::instance();
    m_consoleAction = actions->intern("Console");
    m_consoleFullScreenAction = actions->intern("ConsoleFullScreen");
    m_exitAction = actions->intern("ExitGame");

    BcResourceManager* resources = BcResourceManager::instance();
    // Paired with the popLevel in leaveStep.
    resources->pushLevel();
    newBitmapRequest()->setTarget(&m_loadingBitmap, kLoadingBitmapName);
    // The request was given the address of m_loadingBitmap, so the load has to come before the
    // sprite takes the pointer's value.
    resources->loadRequested();

    m_loadingSprite = new GsSprite();
    m_loadingSprite->setBitmap(m_loadingBitmap);
    m_loadingSprite->size() = {640.0f, 480.0f};
}

void OsTopState::onFirstRunningUpdate()
{
    changeParallelState(kGameSlot, OsCore::instance()->gameTopState(), 0);
}

int32_t OsTopState::run()
{
    openConsoleFromActions();
    const float exitValue = OsActionMap::instance()->value(m_exitAction);
    return exitValue > 0.0f || m_exitFlag == 1 ? 1 : 0;
}

void OsTopState::openConsoleFromActions()
{
    BcConsole* console = BcConsole::instance();
    if (!console)
        return;
    console->setDropTarget(1.0f);
    const OsActionMap* actions = OsActionMap::instance();
    // The drop-down opens only from the closed state, while full screen replaces any other mode.
    // If both actions fire in one run, full screen is set last.
    if (actions->value(m_consoleAction) > 0.0f && console->displayMode() == BcConsole::kClosed)
        console->setDisplayMode(BcConsole::kDroppedDown);
    if (actions->value(m_consoleFullScreenAction) > 0.0f &&
        console->displayMode() != BcConsole::kFullScreen)
        console->setDisplayMode(BcConsole::kFullScreen);
}

int32_t OsTopState::leaveStep()
{
    // The sprite refers to the bitmap, so it goes before the level is popped. The null pointer
    // then turns drawLoadingSprite into a no-op.
    delete m_loadingSprite;
    m_loadingSprite = nullptr;
    m_loadingBitmap = nullptr;
    BcResourceManager::instance()->popLevel();
    return 1;
}

void OsTopState::drawLoadingSprite()
{
    if (m_loadingSprite)
        m_loadingSprite->draw({0.0f, 0.0f, 0.0f}, 0.0f, 0, 1, 0);
}
