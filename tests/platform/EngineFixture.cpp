#include "tests/platform/EngineFixture.h"

#include "base/BcConsole.h"
#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcResourceManager.h"
#include "base/BcTimer.h"
#include "base/BcTokeniser.h"
#include "game/frontend/ZezovTopState.h"
#include "platform/OsActionMap.h"
#include "platform/OsCore.h"
#include "platform/OsInputManager.h"
#include "render/RcRenderer.h"
#include "render/RcShaderManager.h"
#include "scene/GsGraphics.h"
#include "sound/SndDevice.h"

int32_t FakeApplication::initialise()
{
    note("initialise");
    return 1;
}

int32_t FakeApplication::initDevices()
{
    note("initDevices");
    keyboard.initialise();
    mouse.initialise();
    // A test sets devicesResult to choose the answer the engine gets; keyboard and mouse are
    // initialised either way.
    return devicesResult;
}

void FakeApplication::updateDevices()
{
    note("updateDevices");
    mouse.update();
}

BcString& FakeApplication::buttonName(BcString& name, int32_t device, int32_t code)
{
    if (device == 0)
        return keyboard.buttonName(name, code);
    if (device == 1)
        return mouse.buttonName(name, code);
    // Devices 2 to 9 share one joystick object, so device 5 gives the same names as device 2.
    if (device >= 2 && device <= 9)
        return joystick.buttonName(name, code);
    // The caller may pass a string that still holds an earlier name, so an unknown device such as
    // 10 has to empty it.
    name.clear();
    return name;
}

int32_t FakeApplication::buttonCode(int32_t device, const BcString& name)
{
    const BcString lower = name.lowerCased();
    if (device == 0)
        return keyboard.buttonCode(lower);
    if (device == 1)
        return mouse.buttonCode(lower);
    if (device >= 2 && device <= 9)
        return joystick.buttonCode(lower);
    return 0;
}

void FakeApplication::pumpMessages()
{
    ++pumps;
    note("pump");
    if (onPump)
        onPump(pumps);
}

int32_t FakeApplication::createWindow(int32_t width, int32_t height)
{
    note("createWindow " + std::to_string(width) + "x" + std::to_string(height));
    return 1;
}

void FakeApplication::readMouseMotion(int32_t& dx, int32_t& dy)
{
    dx = mouseDx;
    dy = mouseDy;
    // Reading takes the motion: a second read without new motion gives 0, 0.
    mouseDx = mouseDy = 0;
}

void FakeApplication::note(const std::string& call)
{
    calls.push_back(call);
    if (probe)
        probe(call);
}

std::string FakeApplication::sequence() const
{
    std::string joined;
    for (const std::string& call : calls)
    {
        if (call == "pump" || call == "updateDevices")
            continue;
        joined += (joined.empty() ? "" : ", ") + call;
    }
    return joined;
}

void EngineTest::resetEngine()
{
    shutdownConsole();
    if (OsCore::hasInstance())
    {
        OsCore* core = OsCore::instance();
        // A game top state that no root adopted is still the core's to delete.
        ZezovTopState* game = ZezovTopState::game();
        if (game && game == core->gameTopState() && !game->parent())
            delete game;
        core->setGameTopState(nullptr);
        // When the base destructor runs this, the derived fixture's application member is already
        // destroyed, so the core must drop the pointer before it is destroyed itself.
        core->setApplication(nullptr);
        OsCore::destroyInstance();
    }
    // The aliases are process-wide: each test starts up without those of the one before.
    for (int32_t i = 0; i < OsCore::kDirectoryAliasCount; ++i)
        removeDirectoryAlias(OsCore::directoryAliases()[i].alias);
    OsInputManager::destroyInstance();
    OsActionMap::destroyInstance();
    BcDisplaySystem::destroyInstance();
    GsGraphics::destroyInstance();
    RcRenderer::destroyInstance();
    RcShaderManager::destroyInstance();
    SndDevice::destroyInstance();
    BcResourceManager::destroyInstance();
    BcFrameClock::destroyInstance();
}
