#include "objects/Brush.h"
#include "objects/BrushSoundListener.h"
#include "objects/GsBrushManager.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/world/WorldTestSupport.h"

#include <cmath>
#include <memory>

namespace
{

const std::vector<int16_t> kStartTone = {1000, -2000, 3000, 4000};
const std::vector<int16_t> kMovingTone = {500, 500, -500, 100};

tools::AudioLayerText layer(const std::string& sample, const std::string& loop = "")
{
    tools::AudioLayerText text;
    text.sample = sample;
    text.mixGroup = "full";
    text.loop = loop;
    return text;
}

// True when `heard` is `tone` at one positive gain (the mix scales every sample alike), to
// within the rounding of the mix.
::testing::AssertionResult isTone(const std::vector<int16_t>& heard, const std::vector<int16_t>& tone)
{
    if (heard.size() != tone.size() || tone.empty() || heard[0] == 0)
        return ::testing::AssertionFailure() << "heard " << heard.size() << " samples, first "
                                             << (heard.empty() ? 0 : heard[0]);
    const double gain = static_cast<double>(heard[0]) / tone[0];
    if (gain < 0.1)
        return ::testing::AssertionFailure() << "gain " << gain;
    for (std::size_t i = 0; i < tone.size(); ++i)
        if (std::abs(heard[i] - tone[i] * gain) > 2.0)
            return ::testing::AssertionFailure() << "sample " << i << " is " << heard[i];
    return ::testing::AssertionSuccess();
}

// Brushes of a one-zone level playing the sounds of a prepared audio script on the sound
// device's capture output.
class BrushSoundTest : public BankTest
{
protected:
    BrushSoundTest()
    {
        resetWorld();
        level = std::make_unique<StripLevel>();
        level->addZone(new GsZone("zone0"));
        writeMono16("Sounds/start.wav", kStartTone);
        writeMono16("Sounds/moving.wav", kMovingTone);
        device->setCategoryVolume("full", 1.0f);
        withMoving = loadBank("Door.audio", {{"Start", "", {layer("sounds/start.wav")}, {}},
                                             {"Moving", "", {layer("sounds/moving.wav", "0")}, {}},
                                             {"Stop", "", {layer("sounds/start.wav")}, {}}});
        withoutMoving = loadBank("Gate.audio", {{"Start", "", {layer("sounds/start.wav")}, {}}});
        // Brush sounds play only when something prepared them.
        SndSFXManager::instance()->prepareAllSounds("Door.audio");
        SndSFXManager::instance()->prepareAllSounds("Gate.audio");
    }
    ~BrushSoundTest() override
    {
        level->zoneAt(0)->clearTypedLists();
        GsObjectRegistry::instance()->releaseObjects();
        level->releaseZones();
        level.reset();
        GsBrushManager::destroyInstance();
        resetWorld();
    }
    static void resetWorld()
    {
        GsWorldObjectManager::destroyInstance();
        GsZoneTrackingManager::destroyInstance();
        GsValueSamplerManager::destroyInstance();
        GsMessageTargetRegistry::destroyInstance();
        GsMessageRegistry::destroyInstance();
        GsObjectRegistry::destroyInstance();
    }

    Brush* brush(SndAudioScript* script, const char* name = "door")
    {
        auto* made = new Brush(name, {}, {}, 0);
        made->applyBrushInfo(script, 0, 0.0f, 0, 0.0f, 1);
        return made;
    }

    void say(Brush* target, const char* word)
    {
        auto definition = std::make_unique<GsMessageDefinition>(
            GsMessageRegistry::instance()->messageName("playsound"));
        BcVariant value;
        value.setText(word);
        definition->arguments.push_back(value);
        messages.emplace_back(definition->createMessage(nullptr));
        definitions.push_back(std::move(definition));
        target->postMessage(messages.back().get());
        target->processMessages();
    }

    // The device notices what played out; the brushes take their frame.
    void frame()
    {
        device->update(0.0f);
        GsBrushManager::instance()->updateAll();
    }

    int playingChannels() const
    {
        int playing = 0;
        for (int i = 0; i < device->channelCount(); ++i)
            playing += device->channel(i).playing;
        return playing;
    }

    std::unique_ptr<StripLevel> level;
    SndAudioScript* withMoving = nullptr;
    SndAudioScript* withoutMoving = nullptr;
    std::vector<std::unique_ptr<GsMessageDefinition>> definitions;
    std::vector<std::unique_ptr<GsMessage>> messages;
};

TEST_F(BrushSoundTest, StateWordsFindTheirSoundsIgnoringCase)
{
    ASSERT_NE(withMoving, nullptr);
    Brush* door = brush(withMoving);
    EXPECT_EQ(door->startSound, 0);
    EXPECT_EQ(door->movingSound, 1);
    EXPECT_EQ(door->stopSound, 2);
    EXPECT_EQ(door->smashedSound, -1);
}

TEST_F(BrushSoundTest, MovingWaitsForTheStartSoundToPlayOut)
{
    Brush* door = brush(withMoving);
    say(door, "start");
    say(door, "MOVING");
    EXPECT_EQ(door->movingSoundPending(), 1);
    // Only the start sound is heard, then silence while "moving" waits.
    std::vector<int16_t> heard = mixLeft(8);
    EXPECT_TRUE(isTone(std::vector<int16_t>(heard.begin(), heard.begin() + 4), kStartTone));
    EXPECT_EQ(std::vector<int16_t>(heard.begin() + 4, heard.end()), std::vector<int16_t>(4, 0));
    // The start sound played out by itself: its listener notes it, and the next brush update
    // starts the moving sound, which loops.
    frame();
    EXPECT_EQ(door->movingSoundPending(), 0);
    ASSERT_EQ(door->soundListeners().size(), 1u);
    heard = mixLeft(8);
    EXPECT_TRUE(isTone(std::vector<int16_t>(heard.begin(), heard.begin() + 4), kMovingTone));
    EXPECT_TRUE(isTone(std::vector<int16_t>(heard.begin() + 4, heard.end()), kMovingTone));
}

TEST_F(BrushSoundTest, OtherWordsCancelTheWaitAndStopTheNewestSound)
{
    Brush* door = brush(withMoving);
    say(door, "moving"); // nothing else plays: it starts at once
    EXPECT_EQ(door->movingSoundPending(), 0);
    EXPECT_EQ(playingChannels(), 1);
    say(door, "stop"); // the moving sound is told to stop; the stop sound plays
    EXPECT_EQ(door->soundListeners().back()->stopRequest, 1);
    device->update(0.0f);
    EXPECT_EQ(playingChannels(), 1);
    EXPECT_TRUE(isTone(mixLeft(4), kStartTone));
    say(door, "unknown");
    say(door, "smashed"); // no such sound: the newest is still told to stop
    EXPECT_EQ(door->soundListeners().front()->stopRequest, 1);
}

TEST_F(BrushSoundTest, NoneWithoutAMovingSoundChangesNothing)
{
    Brush* gate = brush(withoutMoving, "gate");
    say(gate, "start");
    ASSERT_EQ(gate->soundListeners().size(), 1u);
    // Index -1 is the moving index here: a listener remains, so nothing happens.
    say(gate, "none");
    EXPECT_EQ(gate->soundListeners().front()->stopRequest, 0);
    EXPECT_TRUE(isTone(mixLeft(4), kStartTone));
    // With a moving sound, "none" stops the newest.
    Brush* door = brush(withMoving);
    say(door, "start");
    say(door, "none");
    EXPECT_EQ(door->soundListeners().front()->stopRequest, 1);
}

TEST_F(BrushSoundTest, ADestroyedBrushStopsItsSoundsFirst)
{
    Brush* door = brush(withMoving);
    say(door, "moving");
    ASSERT_EQ(playingChannels(), 1);
    door->release();
    EXPECT_EQ(playingChannels(), 0);
    // The device calls no listener of the brush any more.
    device->update(0.0f);
    EXPECT_EQ(mixLeft(4), std::vector<int16_t>(4, 0));
}

} // namespace
