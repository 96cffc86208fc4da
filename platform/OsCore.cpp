/*
 * Drives the engine from start to finish: run() brings the subsystems up one by one, loops over
 * frames until the root state reports that it has left, then takes the subsystems down. The window
 * is created before the display and the input devices, which both ask the application for it, and
 * the game's top state is set before the root state is built. Within a frame the order is
 * messages, input, clock, state update, drawing, sound. A quit request goes through the root state
 * instead of breaking the loop, so the state tree ends the game itself.
 */
#include "platform/OsCore.h"

#include "base/BcConsole.h"
#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "base/BcTokeniser.h"
#include "game/frontend/ZezovGameHooks.h"
#include "game/frontend/ZezovTopState.h"
#include "platform/OsApplicationBase.h"
#include "platform/OsInputManager.h"
#include "platform/OsTopState.h"
#include "render/RcShaderManager.h"
#include "scene/GsGraphics.h"
#include "sound/SndDevice.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace
{

// Must stay in step with kDirectoryAliasCount: an extra entry does not compile, while a missing
// one would leave null pointers at the end for registerDirectoryAliases to pass on.
constexpr OsCore::DirectoryAlias kDirectoryAliases[OsCore::kDirectoryAliasCount] = {
    {"#shadersdir", "Shaders"},
    {"#configuredir", "Configure"},
    {"#animsdir", "Resources/Animations"},
    {"#texturesdir", "Resources/Textures"},
    {"#modelsdir", "Resources/Models"},
    {"#soundsdir", "Resources/Sounds"},
    {"#musicdir", "Resources/Sounds/Music"},
    {"#bonedmodelsdir", "Scripts/BonedModels"},
    {"#dispatchdir", "Scripts/DispatchScripts"},
    {"#partsysdir", "Scripts/ParticleScripts"},
    {"#audiodir", "Scripts/AudioScripts"},
    {"#effectsdir", "Scripts/Effects"},
    {"#fontsdir", "Scripts/Fonts"},
};

constexpr const char* kConsoleFontPath = "Shaders/console\\font.tga";

} // namespace

const OsCore::DirectoryAlias* OsCore::directoryAliases()
{
    return kDirectoryAliases;
}

OsCore::OsCore() : m_consoleTexturePath("Shaders/console\\console.tga") {}

OsCore::~OsCore()
{
    // Covers a core destroyed before its main loop has finished; after a normal run the pointer is
    // already null here.
    BcState::destroy(m_rootState);
    m_rootState = nullptr;
}

void OsCore::run()
{
    startUp();
    mainLoop();
    logMessage("OsCore: the main loop ended after %d frames", m_frameCount);
    shutDown();
}

// ---- Start-up

int32_t OsCore::startUp()
{
    // Start-up also works with no application registered: each use of it is guarded, and the
    // display is then given a null window.
    if (m_application)
        m_application->initialise();
    stepDone("initialise");
    gameEarlyInitialise();
    stepDone("gameEarlyInitialise");
    registerDirectoryAliases();
    stepDone("directoryAliases");
    logBanner();
    stepDone("banner");
    int32_t width = kDefaultWidth;
    int32_t height = kDefaultHeight;
    readScreenSize(width, height);
    stepDone("screenSize");
    if (m_application)
        m_application->createWindow(width, height);
    stepDone("createWindow");
    // Needs the window from the step before, whose handle goes to the display system.
    initDisplay();
    stepDone("display");
    initInput();
    stepDone("input");
    initConsole();
    stepDone("console");
    initSound();
    stepDone("sound");
    // Comes before createRootState so that the game's top state is already in place when the root
    // is constructed.
    startGame();
    stepDone("game");
    createRootState();
    stepDone("root");
    return 1;
}

void OsCore::stepDone(const char* step)
{
    // The observer runs synchronously between two steps, so whatever it does happens before the
    // next step begins.
    if (m_stepObserver)
        m_stepObserver(step);
}

void OsCore::registerDirectoryAliases()
{
    for (const DirectoryAlias& entry : kDirectoryAliases)
    {
        // Registering again (a second start-up in one process) keeps one entry per alias.
        removeDirectoryAlias(entry.alias);
        addDirectoryAlias(entry.alias, entry.directory);
    }
}

void OsCore::logBanner()
{
    // Each log() call overwrites the buffer, so after the banner lastLog() gives the second line,
    // not both.
    log("[Kestrel Engine]\r\n\r\n");
    log("Initialising OsCore...\r\n");
}

// The window and the back buffer are read by one rule (the display front's): a size the
// graphics device cannot make keeps the size as it was, and this reading, the first of a
// start-up, is the one that says so.
void OsCore::readScreenSize(int32_t& width, int32_t& height)
{
    BcDisplaySystem::Settings start;
    start.width = width;
    start.height = height;
    const BcDisplaySystem::Settings read = BcDisplaySystem::readSettings(true, start);
    width = read.width;
    height = read.height;
}

int32_t OsCore::initDisplay()
{
    if (m_application)
        m_application->onWindowCreated();
    // The window stays hidden from onWindowCreated until showWindow below, so it first appears
    // with the renderer already initialised.
    BcDisplaySystem::instance()->initialise(m_application ? m_application->windowHandle()
                                                          : nullptr);
    log("   .Renderer OK\r\n");
    if (m_application)
        m_application->showWindow();
    return 1;
}

int32_t OsCore::initInput()
{
    // Turns any non-zero device result into 1. startUp ignores the result, so the game also starts
    // without working devices.
    return OsInputManager::instance()->initialise() != 0 ? 1 : 0;
}

int32_t OsCore::initConsole()
{
    startConsole(m_consoleTexturePath, kConsoleFontPath);
    if (BcConsole* console = BcConsole::instance())
        console->drawIfFullScreen();
    return 1;
}

int32_t OsCore::initSound()
{
    SndDevice::instance()->open();
    return 1;
}

void OsCore::startGame()
{
    installZezovTopState();
}

void OsCore::stopGame()
{
    removeZezovTopState();
}

void OsCore::createRootState()
{
    // A second start-up in one process replaces the old root instead of leaking it. On the first
    // one the pointer is null, so destroy has to accept null.
    BcState::destroy(m_rootState);
    m_rootState = new OsTopState();
    // A quit that arrived during start-up is not lost.
    if (m_quitPending)
        m_rootState->requestExit();
}

// ---- Main loop

void OsCore::mainLoop()
{
    while (m_rootState && runFrame())
    {
    }
}

bool OsCore::runFrame()
{
    // Runs before the activity test because message handling is what changes the active flag and
    // requests a quit; tested first, an inactive game could not wake up.
    if (m_application)
        m_application->pumpMessages();
    // Inactive iterations return true to keep the loop alive, but skip the clock, the sound and
    // the frame count. They do not spin, as pumpMessages sleeps while the game is inactive and no
    // quit is pending.
    if (!runsFrames())
        return true;
    ++m_frameCount;
    // Input is delivered and the clock stepped before the states update, so they work with this
    // frame's events and time.
    OsInputManager::instance()->update();
    BcFrameClock::instance()->step();
    // A result of 1 means that the root has left. It is deleted at once and the frame is not
    // drawn, though it has already been counted: if the root leaves in its third update,
    // frameCount() is 3 with two frames drawn.
    if (m_rootState->update() == 1)
    {
        BcState::destroy(m_rootState);
        m_rootState = nullptr;
        return false;
    }
    BcDisplaySystem::instance()->beginFrame();
    m_rootState->renderPass();
    if (BcConsole* console = BcConsole::instance())
        console->updateAndDraw();
    BcDisplaySystem::instance()->endFrame();
    SndDevice::instance()->update(BcFrameClock::instance()->gameTime());
    return true;
}

void OsCore::requestQuit()
{
    // The flag stays set, which keeps runsFrames() true until the root has acted on the request;
    // before the root exists, createRootState passes the request on.
    m_quitPending = true;
    if (m_rootState)
        m_rootState->requestExit();
}

// ---- Shutdown

void OsCore::shutDown()
{
    if (m_shutDown)
        return;
    // Set before the steps, so that a call made from within one of them returns at once instead of
    // starting the sequence again.
    m_shutDown = true;
    stopGame();
    stepDone("stopGame");
    OsInputManager::instance()->shutdown();
    stepDone("input");
    SndDevice::instance()->close();
    stepDone("sound");
    shutdownConsole();
    stepDone("console");
    RcShaderManager::instance()->shutdown();
    stepDone("shaders");
    GsGraphics::instance()->shutdownRenderer();
    stepDone("renderer");
    // The window goes last, after the input devices and the renderer that were set up on it.
    if (m_application)
        m_application->close();
    stepDone("close");
    logMessage("OsCore: shut down");
}

// ---- Forwarding and log

BcString& OsCore::userName(BcString& name)
{
    if (m_application)
        return m_application->userName(name);
    name.clear();
    return name;
}

BcString& OsCore::commandLine(BcString& line)
{
    if (m_application)
        return m_application->commandLine(line);
    line.clear();
    return line;
}

int32_t OsCore::setSaveDirectory(const BcString& directory)
{
    return m_application ? m_application->setSaveDirectory(directory) : 0;
}

void OsCore::log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Text beyond 1023 characters is cut, leaving room for the terminating zero.
    std::vsnprintf(m_logBuffer, sizeof m_logBuffer, format, args);
    va_end(args);
}

void installZezovTopState()
{
    // The core stores the bare pointer and does not delete it; ownership passes to the state tree.
    OsCore::instance()->setGameTopState(new ZezovTopState());
}

void removeZezovTopState()
{
    OsCore::instance()->setGameTopState(nullptr);
}
