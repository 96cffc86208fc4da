#include "sound/SndSound.h"
#include "tests/sound/SoundTestSupport.h"
#include "world/GsMessageRegistry.h"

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

    // The reference outlives the script's own.
    BcResourceManager::instance()->popLevel();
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
