#include "sound/SndSound.h"
#include "tests/sound/SoundTestSupport.h"
#include "world/GsDispatchScript.h"
#include "world/GsDispatchScriptInstance.h"
#include "world/GsLevel.h"
#include "world/GsMessageRegistry.h"

#include <memory>
#include <string>

// Sound commands find their sounds through the message registry, in audio scripts that are
// already loaded.
class MessageRegistrySoundTest : public BankTest
{
protected:
    MessageRegistrySoundTest()
    {
        writeMono16("Sounds/hit.wav", {1, 2, 3});
        tools::AudioLayerText layer;
        layer.sample = "Sounds/hit.wav";
        bank = loadBank("Darts.audio", {{"Hit", "", {layer}, {}}});
    }
    ~MessageRegistrySoundTest() override { GsMessageRegistry::destroyInstance(); }

    SndAudioScript* bank = nullptr;
};

TEST_F(MessageRegistrySoundTest, FindsASoundOfALoadedScriptAndKeepsItAlive)
{
    ASSERT_NE(bank, nullptr);
    GsMessageRegistry* registry = GsMessageRegistry::instance();
    BcRefPointer<SndSound> sound = registry->soundFor(bank->name(), "hit");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound.get(), bank->soundAt(0));

    // The reference outlives the script's own; so does the registry's, until it lets go.
    BcResourceManager::instance()->popLevel();
    EXPECT_EQ(sound->referenceCount(), 2);
    registry->clearSoundScripts();
    EXPECT_EQ(sound->referenceCount(), 1);
}

TEST_F(MessageRegistrySoundTest, AnUnknownSoundOrScriptOrADisabledDeviceGivesNull)
{
    ASSERT_NE(bank, nullptr);
    GsMessageRegistry* registry = GsMessageRegistry::instance();
    EXPECT_FALSE(registry->soundFor(bank->name(), "Miss"));
    EXPECT_FALSE(registry->soundFor("Scripts/AudioScripts/Absent.audio", "Hit"));
    device->setEnabled(0);
    EXPECT_FALSE(registry->soundFor(bank->name(), "Hit"));
}

// Every lookup that finds its script keeps the script's sounds, even when the sound is not
// there, until the kept scripts are let go; the script's resource level may go first.
TEST_F(MessageRegistrySoundTest, ScriptsAreKeptUntilTheKeptListIsCleared)
{
    writeMono16("Sounds/miss.wav", {4, 5});
    tools::AudioLayerText hit;
    hit.sample = "Sounds/hit.wav";
    tools::AudioLayerText miss;
    miss.sample = "Sounds/miss.wav";
    SndAudioScript* darts = loadBank("Board.audio", {{"Hit", "", {hit}, {}},
                                                     {"Miss", "", {miss}, {}}});
    ASSERT_NE(darts, nullptr);
    ASSERT_EQ(darts->soundCount(), 2);
    // Watched from outside: the script's reference and these two make 2.
    const BcRefPointer<SndSound> watchedHit = darts->soundReference(0);
    const BcRefPointer<SndSound> watchedMiss = darts->soundReference(1);
    GsMessageRegistry* registry = GsMessageRegistry::instance();

    struct Lookup
    {
        const char* script;
        const char* sound;
        bool found;
        int32_t kept;
    };
    const std::string board = darts->name().c_str();
    for (const Lookup& l : {Lookup{board.c_str(), "hit", true, 1},
                            Lookup{board.c_str(), "MISS", true, 2},
                            Lookup{board.c_str(), "Bounce", false, 3},
                            Lookup{"Scripts/AudioScripts/Absent.audio", "Hit", false, 3}})
    {
        SCOPED_TRACE(std::string(l.script) + " " + l.sound);
        EXPECT_EQ(static_cast<bool>(registry->soundFor(l.script, l.sound)), l.found);
        EXPECT_EQ(registry->keptSoundScriptCount(), l.kept);
        // The returned reference is gone: what remains is the script's, the watchers' and
        // one for every time the script was kept.
        EXPECT_EQ(watchedHit->referenceCount(), 2 + l.kept);
        EXPECT_EQ(watchedMiss->referenceCount(), 2 + l.kept);
    }

    BcResourceManager::instance()->popLevel();
    EXPECT_EQ(watchedHit->referenceCount(), 1 + 3);
    registry->clearSoundScripts();
    EXPECT_EQ(registry->keptSoundScriptCount(), 0);
    EXPECT_EQ(watchedHit->referenceCount(), 1);
    EXPECT_EQ(watchedMiss->referenceCount(), 1);
}

// A level's unload lets go of the scripts the sound commands kept and empties the list of
// running script instances, which stay with their owners.
TEST_F(MessageRegistrySoundTest, ALevelUnloadLetsGoOfKeptScriptsAndRunningInstances)
{
    ASSERT_NE(bank, nullptr);
    GsMessageRegistry* registry = GsMessageRegistry::instance();
    const BcRefPointer<SndSound> watched = bank->soundReference(0);
    GsLevel level;
    level.unload(); // the first unload of a run has nothing to release
    const GsDispatchScript script;
    const std::unique_ptr<GsDispatchScriptInstance> running = script.createInstance({});
    EXPECT_FALSE(registry->soundFor(bank->name(), "Bounce"));
    ASSERT_EQ(registry->activeCount(), 1);
    ASSERT_EQ(registry->keptSoundScriptCount(), 1);
    ASSERT_EQ(watched->referenceCount(), 3);

    level.unload();
    EXPECT_EQ(registry->keptSoundScriptCount(), 0);
    EXPECT_EQ(watched->referenceCount(), 2);
    EXPECT_EQ(registry->activeCount(), 0);
    // Nothing steps the instance any more, and it is still its owner's to delete.
    registry->updateDispatchers();
    EXPECT_EQ(running->finished, 0);
}
