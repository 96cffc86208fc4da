/*
 * Runs the game on a thread of its own inside the test process and steps it frame by frame. The
 * two threads take turns: the program stops while it gathers a frame's input until the test asks
 * for a frame or finishes, and m_programWaits, m_go and m_ended, under one mutex and condition
 * variable, pass the turn. Input from the test is queued, delivered at the next step and also
 * written down as window script lines. The services are shared by the whole process, so they are
 * released before the thread starts and after it has been joined.
 */
#include "tests/tools/content/InProcessGame.h"

#include "base/BcConsole.h"
#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcResourceManager.h"
#include "base/BcTimer.h"
#include "platform/OsActionMap.h"
#include "platform/OsApplication.h"
#include "platform/OsCore.h"
#include "platform/OsInputManager.h"
#include "platform/OsMain.h"
#include "render/RcShaderManager.h"
#include "scene/GsGraphics.h"
#include "sound/SndDevice.h"
#include "sys/os/InstanceLock.h"
#include "sys/window/HeadlessWindow.h"
#include "tests/support/ScopedEnvironment.h"
#include "world/GsGameSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

// A headless window that hands each frame's input over to the test.
class SteppedWindow : public sys::HeadlessWindow
{
public:
    explicit SteppedWindow(std::function<void(SteppedWindow&)> onInput)
        : m_onInput(std::move(onInput))
    {
    }

    void post(const sys::WindowMessage& message) { inject(message); }
    void move(int dx, int dy) { addMouseMotion(dx, dy); }

protected:
    void gatherEvents() override
    {
        HeadlessWindow::gatherEvents();
        // The callback blocks here until the test gives the turn, so what it posts arrives within
        // this same gathering of events.
        m_onInput(*this);
    }

private:
    std::function<void(SteppedWindow&)> m_onInput;
};

namespace
{

// The services a run leaves behind, so that the next start builds them afresh (the timer
// too: the random seed is read from it; the game settings too: reading them binds the keys
// into the action map of the run).
void releaseServices()
{
    shutdownConsole();
    GsGameSettings::destroyInstance();
    OsCore::destroyInstance();
    OsInputManager::destroyInstance();
    OsActionMap::destroyInstance();
    BcDisplaySystem::destroyInstance();
    GsGraphics::destroyInstance();
    RcShaderManager::destroyInstance();
    SndDevice::destroyInstance();
    BcResourceManager::destroyInstance();
    BcFrameClock::destroyInstance();
    BcTimer::destroyInstance();
}

} // namespace

void InProcessGame::setEnvironment(ScopedEnvironment& environment, const std::string& lockFolder,
                                   const std::string& documentsFolder)
{
    environment.set("ZEZOV_VIDEO", "headless");
    environment.set("ZEZOV_PAD", "none");
    environment.set("ZEZOV_AUDIO", "null");
    environment.set("ZEZOV_VIRTUAL_CLOCK", "1");
    environment.set("ZEZOV_LOCK_DIR", lockFolder.c_str());
    environment.set("ZEZOV_DOCUMENTS_DIR", documentsFolder.c_str());
    environment.set("ZEZOV_WINDOW_SCRIPT", nullptr);
    environment.set("ZEZOV_WINDOW_SCRIPT_FILE", nullptr);
    environment.set("ZEZOV_CAPTURE_FRAMES", nullptr);
}

InProcessGame::InProcessGame(const std::string& windowScript) : m_windowScript(windowScript)
{
    releaseServices();
    ::testing::internal::CaptureStdout();
    m_capturing = true;
    // Started last: the thread needs the services released, its output captured and the members it
    // reads already set.
    m_program = std::thread([this] { runProgram(); });
}

InProcessGame::~InProcessGame()
{
    // Destroying a std::thread that is still joinable would terminate the process, so a test that
    // did not call finish() is covered here.
    finish();
}

void InProcessGame::runProgram()
{
    sys::InstanceLock lock;
    int exitCode = createCoreMutex(lock);
    if (exitCode == kExitOk)
    {
        OsApplication application;
        application.setInstanceLock(&lock);
        auto window =
            std::make_unique<SteppedWindow>([this](SteppedWindow& window) { waitForTest(window); });
        if (!m_windowScript.empty())
        {
            EXPECT_EQ(window->addScriptText(m_windowScript, "the test's window script"), 0);
        }
        application.setWindow(std::move(window));
        OsCore* core = OsCore::instance();
        core->setApplication(&application);
        core->run();
        // The application is local to this block while the core outlives it, so the pointer is
        // withdrawn before the application is destroyed.
        core->setApplication(nullptr);
    }
    // Reached also when the lock was refused and no frame ever ran, so a test waiting in frame()
    // or finish() still wakes.
    const std::lock_guard<std::mutex> guard(m_mutex);
    m_exitCode = exitCode;
    m_ended = true;
    m_programWaits = false;
    m_changed.notify_all();
}

void InProcessGame::waitForTest(SteppedWindow& window)
{
    std::vector<Key> keys;
    bool close = false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_framesPumped = window.framesPumped();
        // Once closing, the program no longer stops here, and the frames of its shutdown run
        // without the test.
        if (!m_closing)
        {
            m_programWaits = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_go; });
            // Taking the turn clears both flags under the same lock, which is how frame() can tell
            // this stop from the next one.
            m_go = false;
            m_programWaits = false;
            // Set only in the step that wakes to find m_closing; later steps skip this block, so a
            // single close is posted.
            close = m_closing;
        }
        // The queue is emptied under the lock and delivered after it is released, in the order the
        // test posted it.
        keys.swap(m_keys);
    }
    const std::string frame = std::to_string(window.framesPumped());
    static const char* const kButtons[] = {"left", "right", "middle"};
    for (const Key& key : keys)
    {
        // Each event becomes one line headed by the frame count, such as "120 mousemove 5 -3".
        m_script += frame;
        switch (key.kind)
        {
        case Key::Kind::key:
            window.post({key.down ? sys::WindowMessageType::keyDown : sys::WindowMessageType::keyUp,
                         key.code, false});
            m_script += key.down ? " keydown " : " keyup ";
            m_script += std::to_string(key.code);
            break;
        case Key::Kind::button:
            window.post({key.down ? sys::WindowMessageType::mouseButtonDown
                                  : sys::WindowMessageType::mouseButtonUp,
                         key.code, false});
            m_script += key.down ? " mousedown " : " mouseup ";
            m_script += kButtons[key.code];
            break;
        case Key::Kind::motion:
            window.move(key.dx, key.dy);
            m_script += " mousemove " + std::to_string(key.dx) + " " + std::to_string(key.dy);
            break;
        }
        m_script += "\n";
    }
    if (close)
    {
        window.post({sys::WindowMessageType::close, 0, false});
        m_script += frame;
        m_script += " close\n";
    }
}

bool InProcessGame::frame()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The first call may come while the program is still starting up, before its first stop.
    m_changed.wait(lock, [this] { return m_programWaits || m_ended; });
    if (m_ended)
        return false;
    m_go = true;
    m_changed.notify_all();
    // m_programWaits stays true until the program's thread wakes, so alone it would end this wait
    // at once. Requiring m_go to be false as well proves that the turn was taken and the next stop
    // reached.
    m_changed.wait(lock, [this] { return (m_programWaits && !m_go) || m_ended; });
    return !m_ended;
}

void InProcessGame::keyDown(int key)
{
    const std::lock_guard<std::mutex> guard(m_mutex);
    m_keys.push_back({Key::Kind::key, key, true});
}

void InProcessGame::keyUp(int key)
{
    const std::lock_guard<std::mutex> guard(m_mutex);
    m_keys.push_back({Key::Kind::key, key, false});
}

void InProcessGame::mouseDown(int button)
{
    const std::lock_guard<std::mutex> guard(m_mutex);
    // The clamp keeps the code a valid index into the three names of kButtons: 7 becomes 2.
    m_keys.push_back({Key::Kind::button, std::clamp(button, 0, 2), true});
}

void InProcessGame::mouseUp(int button)
{
    const std::lock_guard<std::mutex> guard(m_mutex);
    m_keys.push_back({Key::Kind::button, std::clamp(button, 0, 2), false});
}

void InProcessGame::mouseMove(int dx, int dy)
{
    const std::lock_guard<std::mutex> guard(m_mutex);
    m_keys.push_back({Key::Kind::motion, 0, false, dx, dy});
}

int InProcessGame::finish()
{
    // False on a second call, for instance from the destructor after a test has finished the game
    // itself; the stored exit code is then simply returned again.
    if (m_program.joinable())
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_programWaits || m_ended; });
            m_closing = true;
            m_go = true;
            m_changed.notify_all();
        }
        // Joined outside the block above, because the program needs the mutex to take its turn and
        // to record its end.
        m_program.join();
        // Only after the join, since the program's thread uses these services until it ends.
        releaseServices();
    }
    if (m_capturing)
    {
        // The flag lets the capture be collected once; GoogleTest has nothing more to hand over
        // after that.
        m_capturing = false;
        m_output = ::testing::internal::GetCapturedStdout();
    }
    return m_exitCode;
}
