/*
 * Steps Play2d, Play3d and WaitOnId messages by hand and checks when a wait on an id completes.
 * The fixture writes a wav, loads a bank that names it and ties one runner to one block. Messages
 * from make() share that runner, so a play and its wait meet through the id text given to both.
 * The device's channels show which voice a play started and let a test stop it.
 */
#include "sound/SndSound.h"
#include "tests/sound/SoundTestSupport.h"
#include "world/GsDispatchBlockInstance.h"
#include "world/GsDispatchScriptInstance.h"
#include "world/GsMessage.h"
#include "world/GsMessageBatchRunner.h"
#include "world/GsMessageDefinition.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessage_Play2d.h"
#include "world/GsMessage_Play3d.h"
#include "world/GsObjectRegistry.h"
#include "world/GsSoundIdListener2d.h"

#include <memory>

// Sound commands of a block on the sound device's capture output: "WaitOnId" on a sound's
// id completes when the sound stops, and at once when there is no sound to play.
class DispatchSoundTest : public BankTest
{
protected:
    DispatchSoundTest() : block(&script), runner(nullptr, 0, &block)
    {
        writeMono16("Sounds/hit.wav", std::vector<int16_t>(4000, 100));
        tools::AudioLayerText layer;
        layer.sample = "Sounds/hit.wav";
        bank = loadBank("Darts.audio", {{"Hit", "", {layer}, {}}});
        // The venue prepares its banks' sounds when it loads; the commands only play them.
        if (bank)
            SndSFXManager::instance()->prepareAllSounds("Darts.audio");
    }
    ~DispatchSoundTest() override
    {
        // Messages go while the registries still exist; left to member destruction, they would go
        // after both instances were destroyed.
        messages.clear();
        GsMessageRegistry::destroyInstance();
        GsObjectRegistry::destroyInstance();
    }

    // Looks the name up, stores each argument as a text variant and lets the definition create the
    // message on the fixture's runner. The fixture owns both, so the returned pointer is good
    // until messages is cleared.
    GsMessage* make(const char* name, std::vector<std::string> arguments)
    {
        auto definition =
            std::make_unique<GsMessageDefinition>(GsMessageRegistry::instance()->messageName(name));
        for (const std::string& text : arguments)
        {
            BcVariant value;
            value.setText(text.c_str());
            definition->arguments.push_back(value);
        }
        messages.emplace_back(definition->createMessage(&runner));
        definitions.push_back(std::move(definition));
        return messages.back().get();
    }

    // Gives -1 for a null listener or one on no channel. Without the null test, a null argument
    // would match the first channel that has no listener.
    int channelOf(const SndVoiceListener* listener)
    {
        for (int i = 0; i < SndDevice::kChannelCount; ++i)
            if (listener && device->channel(i).listener == listener)
                return i;
        return -1;
    }

    SndAudioScript* bank = nullptr;
    GsDispatchScriptInstance script;
    GsDispatchBlockInstance block;
    GsMessageBatchRunner runner;
    std::vector<std::unique_ptr<GsMessageDefinition>> definitions;
    std::vector<std::unique_ptr<GsMessage>> messages;
};

TEST_F(DispatchSoundTest, WaitOnIdCompletesWhenTheSoundStops)
{
    ASSERT_NE(bank, nullptr);
    auto* play =
        static_cast<GsMessage_Play2d*>(make("Play2d", {bank->name().c_str(), "hit", "done"}));
    GsMessage* wait = make("WaitOnId", {"done"});
    ASSERT_NE(play->sound(), nullptr);
    EXPECT_EQ(wait->step(), 0);
    EXPECT_EQ(play->step(), 1);
    const int channel = channelOf(play->listener());
    ASSERT_GE(channel, 0);
    EXPECT_EQ(wait->step(), 0);
    // Stopping the channel alone clears the listener and completes the wait; the play is not
    // stepped again.
    device->stopChannel(channel);
    EXPECT_EQ(play->listener(), nullptr);
    EXPECT_EQ(wait->step(), 1);
}

TEST_F(DispatchSoundTest, ASoundThatDoesNotExistSetsItsIdAtOnce)
{
    ASSERT_NE(bank, nullptr);
    // Each row is the message name, its arguments, and the id last: row one becomes make("Play2d",
    // {bank, "miss", "id1"}) and a wait on "id1".
    const std::vector<std::vector<std::string>> cases = {
        {"Play2d", bank->name().c_str(), "miss", "id1"},
        {"Play2d", "Scripts/AudioScripts/None.audio", "hit", "id2"},
        {"Play3d", "nowhere", bank->name().c_str(), "hit", "id3"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c[0] + " " + c[2]);
        GsMessage* play = make(c[0].c_str(), std::vector<std::string>(c.begin() + 1, c.end()));
        GsMessage* wait = make("WaitOnId", {c.back()});
        EXPECT_EQ(wait->step(), 0);
        EXPECT_EQ(play->step(), 1);
        EXPECT_EQ(wait->step(), 1);
    }
}

TEST_F(DispatchSoundTest, ACommandDeletedWhileItsSoundPlaysLeavesNoListenerBehind)
{
    ASSERT_NE(bank, nullptr);
    auto* play =
        static_cast<GsMessage_Play2d*>(make("Play2d", {bank->name().c_str(), "hit", "gone"}));
    EXPECT_EQ(play->step(), 1);
    const int channel = channelOf(play->listener());
    ASSERT_GE(channel, 0);
    // Destroys the play while its channel still runs; the channel must drop its listener, or it
    // would keep a pointer to a deleted object.
    messages.clear();
    EXPECT_EQ(device->channel(channel).listener, nullptr);
    device->stopChannel(channel);
    // Without a block the sound plays without a listener.
    GsMessageBatchRunner loose(nullptr, 0, nullptr);
    auto definition =
        std::make_unique<GsMessageDefinition>(GsMessageRegistry::instance()->messageName("Play2d"));
    for (const char* text : {bank->name().c_str(), "hit", "id"})
    {
        BcVariant value;
        value.setText(text);
        definition->arguments.push_back(value);
    }
    // make() passes the fixture's runner, so this message is built by hand to have none.
    std::unique_ptr<GsMessage> direct(definition->createMessage(nullptr));
    EXPECT_EQ(direct->step(), 1);
    EXPECT_EQ(static_cast<GsMessage_Play2d*>(direct.get())->listener(), nullptr);
}
