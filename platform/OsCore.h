#pragma once

#include "base/BcSingletonObject.h"
#include "base/BcString.h"

#include <cstdint>
#include <functional>
#include <utility>

class BcState;
class OsApplicationBase;
class OsTopState;

// The engine core: brings the system up, runs the frame loop over the state tree until the
// root state has left, and takes the system down again, in a fixed order. It owns the root
// state, keeps the game's top state until the root adopts it, and holds the window-active
// flag that the application's message handling maintains. Main thread only.
class OsCore : public BcSingletonObject<OsCore>
{
    BC_DECLARE_CLASS(OsCore, BcSingletonObject<OsCore>)

public:
    static constexpr int32_t kDefaultWidth = 640;
    static constexpr int32_t kDefaultHeight = 480;
    static constexpr int32_t kDirectoryAliasCount = 13;
    static constexpr int32_t kLogBufferSize = 1024;

    // One of the resource directory aliases that every script and resource path uses.
    struct DirectoryAlias
    {
        const char* alias;
        const char* directory;
    };
    static const DirectoryAlias* directoryAliases();

    OsCore();
    ~OsCore() override;

    // Start-up, the main loop and shutdown, in that order.
    void run();
    // The start-up sequence. No step's failure stops it; always 1.
    int32_t startUp();
    // Runs frames until the root state has left, then deletes it.
    void mainLoop();
    // The shutdown sequence; runs once, later calls do nothing.
    void shutDown();

    // The application (not owned); null unregisters it.
    void setApplication(OsApplicationBase* application) { m_application = application; }
    OsApplicationBase* application() const { return m_application; }
    // Nothing registers a game interface on this platform: always null.
    void* gameInterface() const { return nullptr; }

    int32_t isActive() const { return m_active; }
    void setActive(int32_t active) { m_active = active != 0 ? 1 : 0; }
    // A second activity flag that nothing sets; either flag lets frames run.
    int32_t secondActiveFlag() const { return m_secondActive; }
    // Asks the game to quit (the window's close, a quit signal): the root state's exit
    // request, made now or as soon as the root exists. A pending quit lets frames run even
    // while the window is inactive, so that the game leaves instead of waiting for focus.
    void requestQuit();
    bool isQuitPending() const { return m_quitPending; }
    // True when the main loop runs a frame: active, second flag, or a pending quit.
    bool runsFrames() const { return m_active != 0 || m_secondActive != 0 || m_quitPending; }

    BcString& userName(BcString& name);
    BcString& commandLine(BcString& line);
    int32_t setSaveDirectory(const BcString& directory);

    // Creates the game's top state; clears the pointer again (deleting nothing).
    void startGame();
    void stopGame();
    BcState* gameTopState() const { return m_gameTopState; }
    void setGameTopState(BcState* state) { m_gameTopState = state; }
    OsTopState* rootState() const { return m_rootState; }

    // Formats a start-up line into the core's log buffer (cut to fit). The text is kept there
    // and shown nowhere: the engine's log proper is logMessage's.
    void log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The last line formatted by log().
    const char* lastLog() const { return m_logBuffer; }
    void logBanner();
    // Width and height from the two-token "Width" and "Height" lines of "Game.ini"; values
    // are left as they are when the file or the lines are missing.
    void readScreenSize(int32_t& width, int32_t& height);

    int32_t initDisplay();
    // 1 when the input devices initialised.
    int32_t initInput();
    int32_t initConsole();
    int32_t initSound();

    const BcString& consoleTexturePath() const { return m_consoleTexturePath; }
    // Frames the main loop has run (inactive iterations are not counted).
    int32_t frameCount() const { return m_frameCount; }
    bool isShutDown() const { return m_shutDown; }

    // Told after each step of start-up and shutdown, with the step's name, so that a test can
    // look at the engine between steps. Null: nobody is told.
    using StepObserver = std::function<void(const char* step)>;
    void setStepObserver(StepObserver observer) { m_stepObserver = std::move(observer); }

private:
    void registerDirectoryAliases();
    void createRootState();
    void stepDone(const char* step);
    // One iteration of the main loop; false once the root has left.
    bool runFrame();

    BcString m_consoleTexturePath;
    OsApplicationBase* m_application = nullptr;
    int32_t m_active = 0;
    int32_t m_secondActive = 0;
    bool m_quitPending = false;
    bool m_shutDown = false;
    BcState* m_gameTopState = nullptr;
    OsTopState* m_rootState = nullptr;
    int32_t m_frameCount = 0;
    char m_logBuffer[kLogBufferSize] = {};
    StepObserver m_stepObserver;
};

// Creates the game's top state and makes it the core's game top state.
void installZezovTopState();
// Forgets the game's top state (the state tree deletes it).
void removeZezovTopState();
