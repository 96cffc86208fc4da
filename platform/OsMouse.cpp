/*
 * Brings the mouse into the engine's input along two paths: update polls the application for
 * relative movement and stores it in the input manager, while onButton posts one timed event per
 * call. Names and codes are both looked up in one table, so a button's code is its index there.
 */
#include "platform/OsMouse.h"

#include "base/BcString.h"
#include "base/BcTimer.h"
#include "platform/BcInputEvent.h"
#include "platform/OsApplicationBase.h"
#include "platform/OsCore.h"
#include "platform/OsInputManager.h"

namespace
{

constexpr const char* kButtonNames[OsMouse::kButtonCount] = {"mbuttonleft", "mbuttonright",
                                                             "mbuttonmiddle"};

} // namespace

void OsMouse::update()
{
    OsCore* core = OsCore::instance();
    OsApplicationBase* application = core->application();
    // Either flag is enough to go on; with neither set, the motion is not read and the manager's
    // delta is not touched here.
    if (!application || (!core->isActive() && !core->secondActiveFlag()))
        return;
    int32_t dx = 0;
    int32_t dy = 0;
    application->readMouseMotion(dx, dy);
    OsInputManager::instance()->setMouseDelta(dx, dy);
}

BcString& OsMouse::buttonName(BcString& name, int32_t code)
{
    if (code >= 0 && code < kButtonCount)
        name.assign(kButtonNames[code]);
    else
        name.clear();
    return name;
}

int32_t OsMouse::buttonCode(const BcString& name)
{
    for (int32_t code = 0; code < kButtonCount; ++code)
        if (name.compareNoCase(kButtonNames[code]) == 0)
            return code;
    return -1;
}

void OsMouse::onButton(int32_t button, int32_t shift, int32_t down)
{
    // A right press with Shift held becomes button 1, value 1.0 and modifier kShift; its release
    // carries value 0.0.
    postInputEvent(BcInputEvent(static_cast<float>(BcTimer::instance()->seconds()),
                                BcInputEvent::kMouse, button, down ? 1.0f : 0.0f,
                                shift ? BcInputEvent::kShift : 0));
}
