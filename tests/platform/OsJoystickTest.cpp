/*
 * Drives OsJoystick with a scripted pad in place of a device. A test sets the pad's state, poll()
 * lets the joystick compare it with the values it last reported and post the differences to the
 * shared OsInputManager, and takeEvents() drains that queue into words. Codes 0 to 15 are buttons
 * and 16 to 19 axes.
 */
#include "platform/OsJoystick.h"
#include "base/BcInputListener.h"
#include "platform/BcInputEvent.h"
#include "platform/OsCore.h"
#include "platform/OsInputManager.h"
#include "sys/input/ScriptedPad.h"
#include "tests/platform/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class JoystickTest : public EngineTest
{
protected:
    JoystickTest()
    {
        auto owned = std::make_unique<sys::ScriptedPad>();
        // The raw pointer has to be taken before the move, which leaves owned empty. The joystick
        // then owns the pad, and the tests steer it through this pointer.
        pad = owned.get();
        joystick.setPad(std::move(owned));
    }

    // Polls once and returns the events as "code=value" words.
    std::vector<std::string> poll()
    {
        joystick.update();
        return takeEvents();
    }

    std::vector<std::string> takeEvents()
    {
        struct Collector : BcInputListener
        {
            std::vector<std::string> events;
            void handleEvent(const BcInputEvent& event) override
            {
                EXPECT_EQ(event.device(), BcInputEvent::kJoystick);
                char text[32];
                std::snprintf(text, sizeof text, "%d=%g", event.code(), event.value());
                events.push_back(text);
            }
        } collector;
        OsInputManager* input = OsInputManager::instance();
        input->setListener(&collector);
        input->update();
        // Taken off before collector is destroyed, or the manager would keep a pointer to a dead
        // local.
        input->setListener(nullptr);
        return collector.events;
    }

    OsJoystick joystick;
    sys::ScriptedPad* pad = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(JoystickTest, PostsEveryChangeOnceAndSmallAxisMovesNotAtAll)
{
    ASSERT_EQ(joystick.initialise(), 1);
    // The first poll reports the resting axes against the cleared values.
    EXPECT_EQ(poll(), (Events{"16=0.5", "17=0.5", "18=0.5", "19=0.5"}));
    EXPECT_EQ(poll(), Events{});

    pad->setButton(2, true);
    // Axis readings are divided by 10000: 10000 arrives as 1, and 5001 further down as 0.5001.
    pad->setAxis(0, 10000);
    EXPECT_EQ(poll(), (Events{"2=1", "16=1"}));
    EXPECT_EQ(poll(), Events{});
    pad->setButton(2, false);
    pad->setButton(15, true);
    EXPECT_EQ(poll(), (Events{"2=0", "15=1"}));

    // 0.0001 steps are visible; the axis scale has nothing finer.
    pad->setAxis(1, 5001);
    EXPECT_EQ(poll(), Events{"17=0.5001"});
}

TEST_F(JoystickTest, ResetPostsAllSixteenButtonsAndFourAxes)
{
    joystick.initialise();
    poll();
    pad->setButton(0, true);
    // Drains the press of button 0, so the "0=1" found later can only come from reset().
    poll();
    joystick.reset();
    const Events events = takeEvents();
    ASSERT_EQ(events.size(), 20u);
    EXPECT_EQ(events[0], "0=1");
    EXPECT_EQ(events[1], "1=0");
    EXPECT_EQ(events[16], "16=0.5");
    // reset() leaves the remembered values equal to the pad's, so the next poll has nothing to
    // report.
    EXPECT_EQ(poll(), Events{});
}

TEST_F(JoystickTest, ALostPadGetsOneAcquireAttemptAPoll)
{
    joystick.initialise();
    poll();
    // Only the difference is checked, so attempts made during initialise() do not matter.
    const int attemptsBefore = pad->acquireAttempts();
    pad->unplug();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(poll(), Events{});
    EXPECT_EQ(pad->acquireAttempts(), attemptsBefore + 5);

    // Pressed while the pad is still away; the press is not lost but shows up on the second poll
    // after plug().
    pad->setButton(3, true);
    pad->plug();
    EXPECT_EQ(poll(), Events{}); // taken back this poll, read from the next
    EXPECT_EQ(poll(), Events{"3=1"});
}

TEST_F(JoystickTest, NoPadMeansNoEvents)
{
    pad->unplug();
    EXPECT_EQ(joystick.initialise(), 0);
    EXPECT_FALSE(joystick.isPresent());
    EXPECT_EQ(poll(), Events{});
    joystick.reset();
    EXPECT_EQ(takeEvents(), Events{});
    // Neither update() nor reset() reads a pad that was not there at initialise().
    EXPECT_EQ(pad->polls(), 0u);
}

TEST_F(JoystickTest, ButtonNamesAndCodes)
{
    // The position in this array is the code. The loop below runs to kNameCount, so a new name
    // needs its entry here too.
    const char* names[] = {"jtriangle", "jcircle", "jcross", "jsquare", "jl2",    "jr2",   "jl1",
                           "jr1",       "jselect", "jstart", "jr3",     "jl3",    "jup",   "jright",
                           "jdown",     "jleft",   "jaxis0", "jaxis1",  "jaxis2", "jaxis3"};
    for (int32_t code = 0; code < OsJoystick::kNameCount; ++code)
    {
        BcString name;
        EXPECT_STREQ(joystick.buttonName(name, code).c_str(), names[code]);
        EXPECT_EQ(joystick.buttonCode(names[code]), code);
    }
    EXPECT_EQ(joystick.buttonCode("JCross"), 2);
    // A typo must not bind a real button.
    EXPECT_EQ(joystick.buttonCode("jtriangel"), -1);
    BcString name;
    // 20 is the first code past the four axes.
    EXPECT_STREQ(joystick.buttonName(name, 20).c_str(), "");
}

} // namespace
