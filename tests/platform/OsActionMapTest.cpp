/*
 * Checks how the action map turns input events into action values, using the fake application and
 * no window. Events are posted to the input manager, its update() hands them to the listening map,
 * and the tests then read value() or isPressed(). Bindings name their buttons as text, which the
 * application's devices translate to codes, so the application has to be set on the core before a
 * binding is made. Besides the modes and scales, the tests cover several bindings on one action
 * and a change of listener.
 */
#include "platform/OsActionMap.h"
#include "platform/BcInputEvent.h"
#include "platform/OsCore.h"
#include "platform/OsInputManager.h"
#include "tests/platform/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class ActionMapTest : public EngineTest
{
protected:
    ActionMapTest()
    {
        OsCore::instance()->setApplication(&application);
        application.initDevices();
        OsInputManager::instance()->setListener(map);
    }
    // This body runs while the application member is still alive and before the base destructor
    // destroys the input manager and the map.
    ~ActionMapTest() override { OsInputManager::instance()->setListener(nullptr); }

    // One frame of input: the events, then the manager's update.
    void frame(const std::vector<BcInputEvent>& events = {})
    {
        for (const BcInputEvent& event : events)
            postInputEvent(event);
        OsInputManager::instance()->update();
    }

    static BcInputEvent key(int32_t code, float value)
    {
        return BcInputEvent(0.0f, BcInputEvent::kKeyboard, code, value, 0);
    }
    static BcInputEvent pad(int32_t code, float value)
    {
        return BcInputEvent(0.0f, BcInputEvent::kJoystick, code, value, 0);
    }

    FakeApplication application;
    // Initialised after the base constructor's reset, so this is a fresh map. It must stay
    // declared before fire, which interns its name through it.
    OsActionMap* map = OsActionMap::instance();
    BcPooledString fire = map->intern("Fire");
};

// Frame by frame values of one key binding, for each mode.
TEST_F(ActionMapTest, KeyBindingsByModeFrameByFrame)
{
    struct Case
    {
        int32_t mode;
        float scale;
        // Values after: press, held, held, release, idle, press.
        std::vector<float> expected;
    };
    // A plain binding reads the scaled key for as long as it is held; scale -1 turns that into one
    // minus the key, so 0 while held and 1 after the release. The threshold modes give a single
    // frame of 1: at-or-above on the press, at-or-below on the release.
    const Case cases[] = {
        {OsActionMap::kPlain, 1.0f, {1, 1, 1, 0, 0, 1}},
        {OsActionMap::kPlain, 0.5f, {0.5f, 0.5f, 0.5f, 0, 0, 0.5f}},
        {OsActionMap::kPlain, -1.0f, {0, 0, 0, 1, 1, 0}},
        {OsActionMap::kAtOrAbove, 1.0f, {1, 0, 0, 0, 0, 1}},
        {OsActionMap::kAtOrBelow, 1.0f, {0, 0, 0, 1, 0, 0}},
        // The scale brings the press below the threshold.
        {OsActionMap::kAtOrAbove, 0.01f, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " scale " << c.scale);
        // The reset also destroys the fixture's map and takes the application off the core, so the
        // round sets the application again and works with its own map and action instead of map
        // and fire. The devices stay initialised from the constructor.
        resetEngine();
        OsCore::instance()->setApplication(&application);
        OsActionMap* actions = OsActionMap::instance();
        OsInputManager::instance()->setListener(actions);
        const BcPooledString action = actions->intern("Fire");
        actions->bindKey(action, "space", c.mode, c.scale);

        // An empty list is a frame without events, in which the key stays as the last event left
        // it.
        const std::vector<std::vector<BcInputEvent>> frames = {{key(32, 1)}, {}, {},
                                                               {key(32, 0)}, {}, {key(32, 1)}};
        std::vector<float> values;
        for (const std::vector<BcInputEvent>& events : frames)
        {
            frame(events);
            values.push_back(actions->value(action));
        }
        EXPECT_EQ(values, c.expected);
        OsInputManager::instance()->setListener(nullptr);
    }
}

TEST_F(ActionMapTest, AnAxisHeldBeyondTheThresholdAlternates)
{
    // Unlike a held key, the axis sends an event in each frame here. Beyond the threshold the
    // value then alternates: 0.5 gives 1, 0.6 gives 0, 0.7 gives 1, 0.8 gives 0. The drop to 0.01
    // gives 0, and the return to 0.5 gives 1 again.
    map->bindJoystickButton(fire, "jaxis0", 2, OsActionMap::kAtOrAbove, 1.0f);
    std::vector<float> values;
    for (float axis : {0.5f, 0.6f, 0.7f, 0.8f, 0.01f, 0.5f})
    {
        frame({pad(16, axis)});
        values.push_back(map->value(fire));
    }
    EXPECT_EQ(values, (std::vector<float>{1, 0, 1, 0, 0, 1}));
}

TEST_F(ActionMapTest, ThresholdIsInclusive)
{
    map->bindJoystickButton(fire, "jaxis1", 2, OsActionMap::kAtOrAbove, 1.0f);
    const BcPooledString low = map->intern("Low");
    map->bindJoystickButton(low, "jaxis1", 2, OsActionMap::kAtOrBelow, 1.0f);
    // A position exactly at the threshold satisfies both modes, so both actions read 1 in the same
    // frame.
    frame({pad(17, OsActionMap::kDefaultThreshold)});
    EXPECT_EQ(map->value(fire), 1.0f);
    EXPECT_EQ(map->value(low), 1.0f);
}

TEST_F(ActionMapTest, ReversedAxisReadsOneMinusThePosition)
{
    map->bindJoystickButton(fire, "jaxis2", 2, OsActionMap::kPlain, -1.0f);
    // Axis codes count up from 16, so jaxis2 arrives as code 18. With scale -1 the position 0.25
    // reads 1 - 0.25 = 0.75.
    frame({pad(18, 0.25f)});
    EXPECT_FLOAT_EQ(map->value(fire), 0.75f);
    map->bindJoystickButton(fire, "jaxis3", 2, OsActionMap::kPlain, -0.5f);
    // The new binding reads 1 - 0.5 * 1.0 = 0.5. No event comes for jaxis2, which therefore still
    // offers its 0.75.
    frame({pad(19, 1.0f)});
    EXPECT_FLOAT_EQ(map->value(fire), 0.75f); // 0.75 beats 0.5
}

TEST_F(ActionMapTest, TheValueOfLargestMagnitudeWinsAndTheEarlierOnATie)
{
    map->bindJoystickButton(fire, "jaxis0", 2, OsActionMap::kPlain, 1.0f);
    map->bindJoystickButton(fire, "jaxis1", 2, OsActionMap::kPlain, -1.0f);
    // 0.4 against 1 - 1.7 = -0.7
    frame({pad(16, 0.4f), pad(17, 1.7f)});
    EXPECT_FLOAT_EQ(map->value(fire), -0.7f);
    // The sign counts here: -0.7 wins by magnitude, yet a negative value is not a press.
    EXPECT_EQ(map->isPressed(fire), 0);
    // 0.5 against 1 - 1.5 = -0.5: the earlier binding's value stays.
    frame({pad(16, 0.5f), pad(17, 1.5f)});
    EXPECT_FLOAT_EQ(map->value(fire), 0.5f);
    EXPECT_EQ(map->isPressed(fire), 1);
    EXPECT_EQ(map->value(map->intern("Unbound")), 0.0f);
}

TEST_F(ActionMapTest, HandlesNameOneActionWithoutRegardToCase)
{
    map->bindKey(map->intern("EXITGAME"), "escape", OsActionMap::kPlain, 1.0f);
    frame({key(27, 1)});
    EXPECT_EQ(map->value(map->intern("exitgame")), 1.0f);
    EXPECT_EQ(map->value(fire), 0.0f);
}

TEST_F(ActionMapTest, BindingNamesAreLookedUpPerDevice)
{
    map->bindKey(fire, "Return", OsActionMap::kPlain, 1.0f);
    map->bindMouseButton(fire, "mbuttonright", OsActionMap::kPlain, 1.0f);
    // An unknown name still adds a binding, with code -1, which is why the list has four entries.
    map->bindKey(fire, "nosuchkey", OsActionMap::kPlain, 1.0f);
    map->bindMouseButton(fire, "nosuchbutton", OsActionMap::kPlain, 1.0f);
    const std::vector<OsActionMap::Binding>& bindings = map->bindings();
    ASSERT_EQ(bindings.size(), 4u);
    EXPECT_EQ(bindings[0].device, 0);
    EXPECT_EQ(bindings[0].code, 13);
    EXPECT_EQ(bindings[1].device, 1);
    EXPECT_EQ(bindings[1].code, 1);
    EXPECT_EQ(bindings[2].code, -1);
    EXPECT_EQ(bindings[3].code, -1);

    // A mouse event does not drive a key binding of the same code.
    frame({BcInputEvent(0.0f, BcInputEvent::kMouse, 13, 1.0f, 0)});
    EXPECT_EQ(map->value(fire), 0.0f);
    frame({BcInputEvent(0.0f, BcInputEvent::kMouse, 1, 1.0f, 0)});
    EXPECT_EQ(map->value(fire), 1.0f);
}

TEST_F(ActionMapTest, HandingTheInputToAnotherListenerZeroesThresholdBindings)
{
    const BcPooledString axis = map->intern("Axis");
    map->bindKey(fire, "space", OsActionMap::kAtOrAbove, 1.0f);
    map->bindJoystickButton(axis, "jaxis0", 2, OsActionMap::kPlain, 1.0f);
    frame({key(32, 1), pad(16, 0.6f)});
    ASSERT_EQ(map->value(fire), 1.0f);

    struct Console : BcInputListener
    {
        void handleEvent(const BcInputEvent&) override {}
    } console;
    // The constructor's setListener() may already have reset the joystick, so the test compares
    // against a count taken here and not against zero.
    const int resetsBefore = application.resetJoystickCalls;
    OsInputManager::instance()->setListener(&console);
    // No update runs in between: the change of listener alone zeroes the binding.
    EXPECT_EQ(map->value(fire), 0.0f);
    EXPECT_FLOAT_EQ(map->value(axis), 0.6f); // plain bindings keep their value
    EXPECT_EQ(application.resetJoystickCalls, resetsBefore);

    // This also takes the manager off the local console object before that goes out of scope. The
    // joystick is reset when the map takes the input, not when it gives it up.
    OsInputManager::instance()->setListener(map);
    EXPECT_EQ(application.resetJoystickCalls, resetsBefore + 1);
}

} // namespace
