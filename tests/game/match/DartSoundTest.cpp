#include "game/match/Dart.h"
#include "game/match/Dartboard.h"
#include "game/match/ZezovGameState.h"
#include "tests/sound/SoundTestSupport.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsValueSamplerManager.h"
#include "world/GsWorldObjectManager.h"
#include "world/GsZoneTrackingManager.h"

#include <map>
#include <set>
#include <string>

namespace
{

// The landing sounds of "Zezov.audio", each a tone whose second sample is -k times its
// first, so the capture tells which one played whatever the mix's gain.
const char* const kSounds[] = {"dart_1", "dart_2", "dart_3", "wire_1", "wire_2"};

class DartSoundTest : public BankTest
{
protected:
    DartSoundTest()
    {
        resetWorld();
        device->setCategoryVolume("full", 1.0f);
        std::vector<tools::AudioSoundText> sounds;
        for (int k = 1; k <= 5; ++k)
        {
            const std::string file = "Sounds/Land" + std::to_string(k) + ".wav";
            writeMono16(file, {1000, static_cast<int16_t>(-1000 * k), 1000, static_cast<int16_t>(-1000 * k)});
            tools::AudioLayerText layer;
            layer.sample = file;
            layer.mixGroup = "full";
            sounds.push_back({kSounds[k - 1], "", {layer}, {}});
        }
        EXPECT_NE(loadBank("Zezov.audio", sounds), nullptr);
        m_match.board = new Dartboard();
    }
    ~DartSoundTest() override
    {
        GsObjectRegistry::instance()->releaseObjects();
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

    // Which landing sound the capture heard next ("" for none).
    std::string heardSound()
    {
        const std::vector<int16_t> left = mixLeft(4);
        mix(64);
        device->update(0.0f);
        if (left.size() < 2 || left[0] <= 0)
            return "";
        const int k = static_cast<int>(std::lround(-static_cast<double>(left[1]) / left[0]));
        return k >= 1 && k <= 5 ? kSounds[k - 1] : "?";
    }

    ZezovGameState m_match;
};

TEST_F(DartSoundTest, ALandingOffAWirePlaysAWireSoundAndOthersADartSound)
{
    const BcVector3 centre = m_match.board->faceCentre();
    struct Case
    {
        const char* what;
        BcVector3 point;
        std::set<std::string> expected;
    };
    const Case cases[] = {
        // On the double ring's inner wire: moved off it.
        {"wire", centre + BcVector3(0.0f, 16.3f, 0.0f), {"wire_1", "wire_2"}},
        // In the middle of the single 20: left where it is.
        {"bed", centre + BcVector3(0.0f, 13.5f, 0.0f), {"dart_1", "dart_2", "dart_3"}},
    };
    Dart* dart = new Dart("dart", &m_match, 0);
    for (const Case& c : cases)
    {
        std::set<std::string> heard;
        for (int i = 0; i < 40; ++i)
        {
            BcVector3 to = c.point + BcVector3(0.0f, 0.0f, -0.5f);
            const BcVector3 from = c.point + BcVector3(0.0f, 0.0f, 2.0f);
            dart->flightState = Dart::kFlying;
            ASSERT_EQ(dart->onImpact(from, to, 1, c.point), 1);
            EXPECT_EQ(dart->flightState, Dart::kLanded);
            EXPECT_EQ(to.x != c.point.x || to.y != c.point.y, c.expected.count("wire_1") == 1)
                << c.what;
            heard.insert(heardSound());
        }
        // Every variant turns up over the draws, and nothing else.
        EXPECT_EQ(heard, c.expected) << c.what;
    }
}

} // namespace
