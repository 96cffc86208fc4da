/*
 * Checks the path of an input event from posting to delivery. Events posted through
 * postInputEvent(), or by an OsMouse, wait in the OsInputManager singleton until update() hands
 * them to the current listener between beginInput() and endInput(). The tests record what the
 * listener receives and compare it with what was posted. The manager outlives the listeners, which
 * are locals, so a test that sets one also takes it off with setListener(nullptr) before it goes
 * out of scope.
 */
#include "platform/OsInputManager.h"
#include "base/BcInputListener.h"
#include "platform/BcInputEvent.h"
#include "platform/OsCore.h"
#include "platform/OsMouse.h"
#include "tests/platform/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Records the listener calls as words: "begin", "event(<code>)", "end", "off", "on".
class RecordingListener : public BcInputListener
{
public:
    std::vector<std::string> calls;
    void beginInput() override { calls.push_back("begin"); }
    void endInput() override { calls.push_back("end"); }
    void handleEvent(const BcInputEvent& event) override
    {
        calls.push_back("event(" + std::to_string(event.code()) + ")");
    }
    void onDeactivate() override { calls.push_back("off"); }
    void onActivate() override { calls.push_back("on"); }
};

// The events differ only in their code, so a code read back from the listener tells which post it
// came from.
BcInputEvent keyEvent(int32_t code)
{
    return BcInputEvent(0.0f, BcInputEvent::kKeyboard, code, 1.0f, 0);
}

class InputManagerTest : public EngineTest
{
protected:
    InputManagerTest() { OsCore::instance()->setApplication(&application); }

    FakeApplication application;
    OsInputManager* input = OsInputManager::instance();
};

TEST_F(InputManagerTest, EventsWaitForAListenerAndArriveInPostingOrder)
{
    postInputEvent(keyEvent(1));
    postInputEvent(keyEvent(2));
    // With no listener set, update() leaves both events queued instead of discarding them.
    input->update();
    EXPECT_EQ(input->queuedEventCount(), 2u);

    RecordingListener listener;
    input->setListener(&listener);
    postInputEvent(keyEvent(3));
    input->update();
    // "on" comes from setListener(); the two waiting events and the new one then share a single
    // begin/end pair.
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"on", "begin", "event(1)", "event(2)", "event(3)", "end"}));
    EXPECT_EQ(input->queuedEventCount(), 0u);
    input->update(); // an empty frame still brackets the input
    // Six calls so far, plus one "begin" and one "end" for the empty frame.
    EXPECT_EQ(listener.calls.size(), 8u);
    input->setListener(nullptr);
}

TEST_F(InputManagerTest, SwitchingListenersDeactivatesTheOldOneOnce)
{
    RecordingListener first;
    RecordingListener second;
    input->setListener(&first);
    input->setListener(&first);
    input->setListener(&second);
    // Setting the listener that is already current adds neither a second "on" nor an "off".
    EXPECT_EQ(first.calls, (std::vector<std::string>{"on", "off"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"on"}));
    input->setListener(nullptr);
}

TEST_F(InputManagerTest, WithoutAListenerTheQueueKeepsTheNewestEvents)
{
    // Ten events too many: codes 0 to 9 are pushed out as the oldest, so code 10 is the first
    // survivor.
    const int32_t total = static_cast<int32_t>(OsInputManager::kQueueCapacity) + 10;
    for (int32_t code = 0; code < total; ++code)
        postInputEvent(keyEvent(code));
    EXPECT_EQ(input->queuedEventCount(), OsInputManager::kQueueCapacity);
    EXPECT_EQ(input->droppedEventCount(), 10u);

    RecordingListener listener;
    input->setListener(&listener);
    input->update();
    ASSERT_GE(listener.calls.size(), 3u);
    // Entries 0 and 1 are "on" and "begin", and the last is "end", which puts the newest event
    // second from the end.
    EXPECT_EQ(listener.calls[2], "event(10)");
    EXPECT_EQ(listener.calls[listener.calls.size() - 2],
              "event(" + std::to_string(total - 1) + ")");
    input->setListener(nullptr);
}

TEST_F(InputManagerTest, EventsOfADisabledDeviceAreDroppedWhenPosted)
{
    input->setDeviceEnabled(BcInputEvent::kJoystick, 0);
    postInputEvent(BcInputEvent(0.0f, BcInputEvent::kJoystick, 3, 1.0f, 0));
    postInputEvent(keyEvent(4));
    input->setDeviceEnabled(BcInputEvent::kJoystick, 1);
    // The device is enabled again before the count, yet only key 4 is queued: the check happens at
    // posting, not at delivery.
    EXPECT_EQ(input->queuedEventCount(), 1u);
    EXPECT_EQ(input->isDeviceEnabled(6), 1);
    EXPECT_EQ(input->isDeviceEnabled(10), 0);
    input->setDeviceEnabled(42, 0); // out of range: ignored
}

TEST_F(InputManagerTest, InitialiseAndUpdateGoThroughTheApplication)
{
    EXPECT_EQ(input->initialise(), 1);
    application.devicesResult = 0;
    EXPECT_EQ(input->initialise(), 0);
    input->update();
    input->shutdown();
    EXPECT_EQ(application.sequence(), "initDevices, initDevices, shutdownDevices");
    // sequence() leaves the per-frame update out, so its place between the second initDevices and
    // the shutdown is checked in calls.
    EXPECT_EQ(application.calls[2], "updateDevices");
}

TEST_F(InputManagerTest, MouseButtonsAndMotion)
{
    OsCore::instance()->setActive(1);
    application.mouseDx = 7;
    application.mouseDy = -3;
    application.mouse.update();
    EXPECT_EQ(input->mouseDeltaX(), 7);
    EXPECT_EQ(input->mouseDeltaY(), -3);

    // Inactive: the movement is not taken.
    OsCore::instance()->setActive(0);
    application.mouseDx = 100;
    application.mouse.update();
    EXPECT_EQ(input->mouseDeltaX(), 7);

    // The core is still inactive here, and the button events are posted all the same; only motion
    // is held back.
    application.mouse.onButton(1, 1, 1);
    application.mouse.onButton(1, 0, 0);
    struct Collector : BcInputListener
    {
        std::vector<BcInputEvent> events;
        void handleEvent(const BcInputEvent& event) override { events.push_back(event); }
    } collector;
    input->setListener(&collector);
    input->update();
    input->setListener(nullptr);
    ASSERT_EQ(collector.events.size(), 2u);
    EXPECT_EQ(collector.events[0].device(), BcInputEvent::kMouse);
    EXPECT_EQ(collector.events[0].code(), 1);
    EXPECT_EQ(collector.events[0].value(), 1.0f);
    EXPECT_EQ(collector.events[0].modifiers(), BcInputEvent::kShift);
    EXPECT_EQ(collector.events[1].value(), 0.0f);
    EXPECT_EQ(collector.events[1].modifiers(), 0);
}

TEST_F(InputManagerTest, MouseButtonNames)
{
    OsMouse mouse;
    BcString name;
    EXPECT_STREQ(mouse.buttonName(name, 0).c_str(), "mbuttonleft");
    EXPECT_STREQ(mouse.buttonName(name, 2).c_str(), "mbuttonmiddle");
    EXPECT_STREQ(mouse.buttonName(name, 3).c_str(), "");
    // The lookup ignores case.
    EXPECT_EQ(mouse.buttonCode("MButtonRight"), 1);
    EXPECT_EQ(mouse.buttonCode("mbuttonx"), -1);
}

} // namespace
