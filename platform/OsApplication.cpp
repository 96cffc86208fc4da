#include "platform/OsApplication.h"

#include "base/BcLog.h"
#include "game/frontend/ZezovGameHooks.h"
#include "platform/OsCore.h"
#include "render/RcDevice.h"
#include "sys/os/HighResolutionClock.h"
#include "sys/os/InstanceLock.h"
#include "sys/os/UserFolders.h"
#include "sys/window/Window.h"
#include "sys/window/WindowMessage.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unistd.h>

namespace
{

// The out-of-memory handler is a plain function called from inside a failed allocation, so
// the block it frees and its re-entry guard can only be process-wide.
char*& emergencyBlock()
{
    static char* block = nullptr;
    return block;
}

std::atomic<bool>& handlingOutOfMemory()
{
    static std::atomic<bool> handling{false};
    return handling;
}

// Writes without allocating: the handler may run with the heap exhausted.
void writeToStandardError(const char* text)
{
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

} // namespace

OsApplication::OsApplication()
    : m_joystick(std::make_unique<OsJoystick>()), m_keyboard(std::make_unique<OsKeyboard>()),
      m_mouse(std::make_unique<OsMouse>())
{
    if (!emergencyBlock())
        emergencyBlock() = new char[kEmergencyBlockSize];
}

OsApplication::~OsApplication()
{
    if (std::get_new_handler() == &OsApplication::outOfMemory)
        std::set_new_handler(nullptr);
    delete[] emergencyBlock();
    emergencyBlock() = nullptr;
}

bool OsApplication::hasEmergencyBlock()
{
    return emergencyBlock() != nullptr;
}

// ---- Out of memory

int32_t OsApplication::initialise()
{
    std::set_new_handler(&OsApplication::outOfMemory);
    // A headless run on the virtual clock holds the counter from the very start, so that
    // every timer and stopwatch of start-up (the seeds among them) reads the same every run.
    if (virtualClockRequested() &&
        sys::Window::environmentBackend() == sys::WindowBackend::headless)
        sys::HighResolutionClock::setVirtual(true);
    return 1;
}

void OsApplication::outOfMemory()
{
    delete[] emergencyBlock();
    emergencyBlock() = nullptr;
    if (handlingOutOfMemory().exchange(true))
    {
        // Shutting down ran out of memory as well: leave at once.
        writeToStandardError("zezov: out of memory again while shutting down\n");
        std::_Exit(kOutOfMemoryExitCode);
    }
    writeToStandardError("zezov: out of memory; shutting down\n");
    logError("Error: out of memory; shutting down\n");
    OsCore::instance()->shutDown();
    assertionFailed();
    writeToStandardError("zezov: shut down after running out of memory\n");
    std::fflush(nullptr);
    // The engine cannot go on after its shutdown, and running the process's exit handlers
    // would tear down singletons in an unknown state.
    std::_Exit(kOutOfMemoryExitCode);
}

// ---- Window

void OsApplication::setWindow(std::unique_ptr<sys::Window> window)
{
    m_window = std::move(window);
}

int32_t OsApplication::createWindow(int32_t width, int32_t height)
{
    if (!m_window)
        m_window = sys::Window::create();
    BcString title;
    productTitle(title);
    if (!m_window->open(width, height, title.c_str()))
    {
        logMessage("OsApplication: the window could not be opened");
        return 0;
    }
    if (virtualClockRequested())
        startVirtualClock();
    return 1;
}

bool OsApplication::virtualClockRequested()
{
    const char* value = std::getenv("ZEZOV_VIRTUAL_CLOCK");
    return value && value[0] && std::strcmp(value, "0") != 0;
}

void OsApplication::startVirtualClock()
{
    if (m_window->backend() != sys::WindowBackend::headless)
    {
        logMessage("OsApplication: the virtual clock runs only with the headless window");
        return;
    }
    sys::HighResolutionClock::setVirtual(true);
    m_virtualFrame = m_window->framesPumped();
    // Frame n is at n / 60 s exactly, so the steps add up without drift.
    m_window->setFrameCallback(
        [this](uint64_t frame)
        {
            const int64_t frequency = sys::HighResolutionClock::frequency();
            const auto at = [frequency](uint64_t n)
            { return static_cast<int64_t>(n) * frequency / kVirtualFramesPerSecond; };
            sys::HighResolutionClock::advanceVirtual(at(frame) - at(m_virtualFrame));
            m_virtualFrame = frame;
        });
    logMessage("OsApplication: virtual clock, %d frames a second",
               static_cast<int>(kVirtualFramesPerSecond));
}

void OsApplication::onWindowCreated()
{
    OsCore::instance()->log("   .AppWindow OK\r\n");
    if (m_window)
        m_window->hide();
}

void OsApplication::showWindow()
{
    if (m_window)
        m_window->show();
}

void OsApplication::close()
{
    if (m_window)
    {
        m_window->setFrameCallback(nullptr);
        m_window->close();
    }
    if (m_instanceLock)
        m_instanceLock->release();
}

// ---- Messages

void OsApplication::pumpMessages()
{
    if (!m_window)
        return;
    if (OsCore::instance()->runsFrames())
        m_window->pump();
    else
        m_window->waitForMessage();
    std::string capture;
    while (m_window->takeDueCapture(capture))
        RcDevice::instance()->captureNextPresent(capture);
    sys::WindowMessage message;
    while (m_window->nextMessage(message))
        windowProc(message);
}

void OsApplication::windowProc(const sys::WindowMessage& message)
{
    switch (message.type)
    {
    case sys::WindowMessageType::close:
        // Closing does not destroy the window: it asks the program to quit.
        m_window->postQuit();
        break;
    case sys::WindowMessageType::quit:
        OsCore::instance()->requestQuit();
        break;
    case sys::WindowMessageType::activate:
        activate(true);
        break;
    case sys::WindowMessageType::deactivate:
        activate(false);
        break;
    case sys::WindowMessageType::keyDown:
    case sys::WindowMessageType::keyUp:
        m_keyboard->onKey(message.code, message.type == sys::WindowMessageType::keyDown ? 1 : 0);
        break;
    case sys::WindowMessageType::mouseButtonDown:
        m_mouse->onButton(message.code, message.shift ? 1 : 0, 1);
        break;
    case sys::WindowMessageType::mouseButtonUp:
        m_mouse->onButton(message.code, 0, 0);
        break;
    case sys::WindowMessageType::create:
    case sys::WindowMessageType::none:
        break;
    }
}

void OsApplication::activate(bool active)
{
    // The cursor is hidden and the mouse kept to the window while the game is active.
    m_window->setCapture(active);
    m_window->setCursorVisible(!active);
    OsCore::instance()->setActive(active ? 1 : 0);
}

void OsApplication::readMouseMotion(int32_t& dx, int32_t& dy)
{
    int x = 0;
    int y = 0;
    if (m_window)
        m_window->takeMouseMotion(x, y);
    dx = x;
    dy = y;
}

// ---- Devices

int32_t OsApplication::initDevices()
{
    m_joystick->initialise();
    m_keyboard->initialise();
    m_mouse->initialise();
    return 1;
}

void OsApplication::updateDevices()
{
    m_joystick->update();
    m_keyboard->update();
    m_mouse->update();
}

void OsApplication::shutdownDevices()
{
    m_joystick->shutdown();
    m_keyboard->shutdown();
    m_mouse->shutdown();
}

BcString& OsApplication::buttonName(BcString& name, int32_t device, int32_t code)
{
    if (device == 0)
        return m_keyboard->buttonName(name, code);
    if (device == 1)
        return m_mouse->buttonName(name, code);
    if (device >= 2 && device <= 9)
        return m_joystick->buttonName(name, code);
    name.clear();
    return name;
}

int32_t OsApplication::buttonCode(int32_t device, const BcString& name)
{
    // Key names compare exactly; lower-casing lets "Game.ini" name keys in any case.
    const BcString lower = name.lowerCased();
    if (device == 0)
        return m_keyboard->buttonCode(lower);
    if (device == 1)
        return m_mouse->buttonCode(lower);
    if (device >= 2 && device <= 9)
        return m_joystick->buttonCode(lower);
    return 0;
}

unsigned char OsApplication::keyCharacter(int32_t code, int32_t modifiers)
{
    return m_keyboard->character(code, modifiers);
}

void OsApplication::resetJoystick()
{
    m_joystick->reset();
}

BcString& OsApplication::userName(BcString& name)
{
    name.assign(sys::userName().c_str());
    return name;
}

BcString& OsApplication::commandLine(BcString& line)
{
    line = m_commandLine;
    return line;
}
