#include "game/frontend/ZezovTopState.h"
#include "game/match/QuickMatch.h"
#include "models/GsParticle.h"
#include "models/GsParticleEmitterInstance.h"
#include "objects/AnimatingModel.h"
#include "objects/AtmosphereBlims.h"
#include "objects/BonePos.h"
#include "objects/Cloth.h"
#include "objects/Corona.h"
#include "objects/Lensflare.h"
#include "objects/Lightning.h"
#include "objects/ParticleEmitter.h"
#include "objects/PickupContainer.h"
#include "objects/SoundFX.h"
#include "objects/SoundTrack.h"
#include "render/RcDevice.h"
#include "scene/GsScreenRecorder.h"
#include "scene/GsVisManager.h"
#include "sound/SndDevice.h"
#include "sys/gpu/HeadlessPresenter.h"
#include "tests/support/MouseStrokes.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDirectory.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/FlareOrder.h"
#include "tests/tools/content/InProcessGame.h"
#include "tools/content/ContentVenueDressing.h"
#include "tools/content/ContentVenues.h"
#include "world/GsLevel.h"
#include "world/GsObjectRegistry.h"
#include "world/GsWorldObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace
{

namespace fs = std::filesystem;
using content::ContentVenueDressing;
using content::ContentVenues;

// A quick match of one human (a mouse stroke every two seconds from the end of the walk-ons
// throws or skips) against the computer, on the virtual clock.
constexpr const char* kMatch = "301,1,1,0,6";
constexpr int kFirstStroke = 900;
constexpr int kFramesPerStroke = 120;
constexpr int kFrameLimit = 8000;

template <class T> T* find(const char* name)
{
    GsObjectRegistry* objects = GsObjectRegistry::instance();
    GsNamedObject* found = objects->findObject(objects->objectName(name));
    return found && found->isKindOf(T::staticClassId()) ? static_cast<T*>(found) : nullptr;
}

BcVector3 positionOf(const char* name)
{
    const GsWorldObject* object = find<GsWorldObject>(name);
    return object && object->transform() ? object->transform()->position
                                         : BcVector3(1e9f, 1e9f, 1e9f);
}

// What a run of the match saw and heard, frame by frame.
struct Watched
{
    // The dressing's objects in the main view's visible set on some frame, by name.
    std::set<std::string> seen;
    // The types of everything visible on some frame, by class name.
    std::set<std::string> seenTypes;
    float jibNearStart = 1e9f, jibNearEnd = 1e9f, cameraFromJib = 0.0f;
    bool walkerMoved = false, pyroOn = false;
    // Each walk-out, in the order the players walk: whether the player's spine passed the
    // entrance's gate, and the pyrotechnics as drawn from then until the next player passes
    // it (the most of their sparks seen in one frame of the main view, live particles whose
    // place on the screen shows a spark, and the frames with three or more seen).
    struct WalkOut
    {
        bool passedGate = false;
        int pyroSparksSeen = 0, pyroFramesSeen = 0;
    };
    WalkOut walkOuts[2];
    // The walk-out under way: -1 before the first player passes the gate.
    int walkOut = -1;
    int musicFrames = 0;
    // Queues drawn on the wrong side of the lens-flare pass (FlareOrder), and the frames whose
    // flares were drawn.
    std::set<std::string> misplacedDraws;
    int flareFrames = 0;
    // The hall's sound objects that were on with the listener in their range on some frame
    // (the device keeps no 3-D voices, so that is as far as they go).
    std::set<std::string> soundsInRange;
    int frames = 0;
    // The views begun when the venue was first seen loaded: the visible set holds the
    // venue's objects only once a view of it has begun since.
    uint32_t viewsAtLoad = 0;
    bool loaded = false;
};

// The dressing's drawn types.
const std::pair<const char*, BcClassId> kTypes[] = {
    {"Cloth", Cloth::staticClassId()},
    {"Corona", Corona::staticClassId()},
    {"Lensflare", Lensflare::staticClassId()},
    {"AtmosphereBlims", AtmosphereBlims::staticClassId()},
    {"Lightning", Lightning::staticClassId()},
    {"ParticleEmitter", ParticleEmitter::staticClassId()},
    {"AnimatingModel", AnimatingModel::staticClassId()},
    {"PickupContainer", PickupContainer::staticClassId()}};

// Whether the presented frame shows a spark at (x, y): a warm bright dot in its 3 x 3
// pixels, brighter than the ring of pixels 4 to 6 away around it.
bool sparkAt(const sys::HeadlessPresenter& shown, int x, int y)
{
    const auto luma = [](uint32_t c)
    { return static_cast<int>(((c >> 16) & 0xFF) * 3 + ((c >> 8) & 0xFF) * 4 + (c & 0xFF)) / 8; };
    const int width = static_cast<int>(shown.width()), height = static_cast<int>(shown.height());
    if (x < 6 || y < 6 || x >= width - 6 || y >= height - 6)
        return false;
    int brightest = -1;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const uint32_t c = shown.pixel(static_cast<uint32_t>(x + dx), static_cast<uint32_t>(y + dy));
            const int r = static_cast<int>((c >> 16) & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
                      b = static_cast<int>(c & 0xFF);
            if (r >= 170 && g >= 130 && r >= b + 30)
                brightest = std::max(brightest, luma(c));
        }
    if (brightest < 0)
        return false;
    int ring = 0, count = 0;
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx)
            if (std::max(std::abs(dx), std::abs(dy)) >= 4)
            {
                ring += luma(shown.pixel(static_cast<uint32_t>(x + dx), static_cast<uint32_t>(y + dy)));
                ++count;
            }
    return brightest >= ring / count + 40;
}

// The sparks of the door's fountains that the main view's last frame shows: each live
// particle is taken through the view's camera onto the screen (the walk-ons' view fills it)
// and counted when a spark is drawn there.
int pyroSparksShown()
{
    const RcDevice* device = RcDevice::instance();
    const sys::HeadlessPresenter* shown = device ? device->headlessPresenter() : nullptr;
    const GsVisManager* vis = GsVisManager::instance();
    if (!shown || shown->frame().empty() || !vis->camera)
        return 0;
    const BcMatrix4& m = vis->viewProjection;
    int seen = 0;
    for (const char* pyro : {"pyro_left", "pyro_right"})
    {
        ParticleEmitter* emitter = find<ParticleEmitter>(pyro);
        GsParticleEmitterInstance* instance = emitter ? emitter->instance() : nullptr;
        if (!instance || emitter->getProperty(GsObjectRegistry::instance()->propertyName("on"),
                                               BcString()).number() == 0.0f)
            continue;
        for (uint32_t i = 0; i < instance->liveCount(); ++i)
        {
            const BcVector3 p = instance->live(i)->worldPosition();
            const float c[4] = {p.x * m[0].x + p.y * m[1].x + p.z * m[2].x + m[3].x,
                                p.x * m[0].y + p.y * m[1].y + p.z * m[2].y + m[3].y,
                                p.x * m[0].z + p.y * m[1].z + p.z * m[2].z + m[3].z,
                                p.x * m[0].w + p.y * m[1].w + p.z * m[2].w + m[3].w};
            if (!(c[3] > 0.0f) || std::fabs(c[0]) > c[3] || std::fabs(c[1]) > c[3])
                continue;
            const int x = static_cast<int>((c[0] / c[3] + 1.0f) * 0.5f * static_cast<float>(shown->width()));
            const int y = static_cast<int>((1.0f - c[1] / c[3]) * 0.5f * static_cast<float>(shown->height()));
            seen += sparkAt(*shown, x, y);
        }
    }
    return seen;
}

void watchFrame(Watched& w)
{
    if (!GsLevel::current() || GsLevel::current()->zoneCount() < 2)
        return;
    GsVisManager* vis = GsVisManager::instance();
    if (!w.loaded)
    {
        w.loaded = true;
        w.viewsAtLoad = vis->viewCount;
    }
    if (vis->viewCount == w.viewsAtLoad)
        return;
    ++w.frames;
    for (GsCullable* cullable : GsVisManager::instance()->list(0))
        if (auto* object = dynamic_cast<GsVisibleObject*>(cullable))
        {
            w.seen.insert(object->nameId().c_str());
            for (const auto& [type, id] : kTypes)
                if (object->isKindOf(id))
                    w.seenTypes.insert(type);
        }
    // The jib: a camera object on the path of markers, the television camera riding on it.
    const BcVector3 jib = positionOf("jibcam");
    w.jibNearStart = std::min(w.jibNearStart, (jib - positionOf("jib_1")).length());
    w.jibNearEnd = std::min(w.jibNearEnd, (jib - positionOf("jib_4")).length());
    w.cameraFromJib = std::max(w.cameraFromJib, (jib - positionOf("tv_camera")).length());
    // The entrance: a marker on a player's spine walks out of the tunnel past the gate.
    // The human walks out first, the computer's player second.
    const char* const walkers[] = {"walker_hadley", "walker_kroeskamp"};
    for (int i = 0; i < 2; ++i)
    {
        w.walkerMoved |= positionOf(walkers[i]).length() > 1.0f;
        BonePos* walker = find<BonePos>(walkers[i]);
        if (walker && !w.walkOuts[i].passedGate &&
            walker->getProperty(GsObjectRegistry::instance()->propertyName("active"), BcString())
                    .number() != 0.0f)
        {
            w.walkOuts[i].passedGate = true;
            w.walkOut = i;
        }
    }
    for (const char* pyro : {"pyro_left", "pyro_right"})
        if (ParticleEmitter* emitter = find<ParticleEmitter>(pyro))
            w.pyroOn |=
                emitter->getProperty(GsObjectRegistry::instance()->propertyName("on"), BcString())
                    .number() != 0.0f;
    if (w.walkOut >= 0)
    {
        Watched::WalkOut& out = w.walkOuts[w.walkOut];
        const int sparks = pyroSparksShown();
        out.pyroSparksSeen = std::max(out.pyroSparksSeen, sparks);
        out.pyroFramesSeen += sparks >= 3;
    }
    BcVector3 listener;
    SndDevice::instance()->listenerTransform().translation(listener);
    for (const char* sound : {"stand_left_crowd", "stand_right_crowd", "public_address"})
        if (const SoundFX* fx = find<SoundFX>(sound); fx && fx->isOn() && !fx->outOfRange(listener))
            w.soundsInRange.insert(sound);
    // The hall's music on the stream channel, at a level above silence.
    const SoundTrack* music = find<SoundTrack>(ContentVenueDressing::kHallMusic);
    const SndChannel& stream = SndDevice::instance()->channel(0);
    if (music && music->isPlaying() && stream.playing && music->stream() &&
        stream.stream == music->stream() && stream.volume > 0)
        ++w.musicFrames;
}

class ContentVenueShow : public ::testing::Test
{
protected:
    ContentVenueShow() : m_cwd(m_data.path())
    {
        fs::copy(GeneratedContent::instance().path(), m_data.path(), fs::copy_options::recursive);
        InProcessGame::setEnvironment(m_environment, m_lock.path(), m_documents.path());
    }

    // Plays the quick match in `venue`: the quick start names the first venue, and the test
    // names this one in the match's record before the venue loads.
    Watched play(const char* venue)
    {
        Watched w;
        // The program's entry asks for the quick start; the game in this process starts there.
        QuickMatch::instance()->request(kMatch);
        // The HUD's and the result screen's 2-D drawing, for the flare order.
        GsScreenRecorder::instance();
        FlareOrder order;
        InProcessGame game(mouseStrokes(kFirstStroke, kFramesPerStroke, kFrameLimit));
        bool named = false;
        order.beginFrame();
        while (game.frame() && game.nextFrame() < static_cast<uint64_t>(kFrameLimit))
        {
            for (const std::string& line : order.misplaced())
                w.misplacedDraws.insert(line);
            w.flareFrames += order.flaresDrawn() ? 1 : 0;
            order.beginFrame();
            ZezovTopState* top = ZezovTopState::game();
            if (!named && top &&
                top->currentMatch.secondName().equalsNoCase(ContentVenues::kNames[0]))
            {
                top->currentMatch.setSecondName(BcString(venue));
                named = true;
            }
            watchFrame(w);
        }
        EXPECT_EQ(game.finish(), 0);
        GsScreenRecorder::destroyInstance();
        EXPECT_NE(game.output().find("loading the venue \"" + std::string(venue) + "\""),
                  std::string::npos);
        EXPECT_NE(game.output().find("QuickMatchState: the match ended: won by"), std::string::npos)
            << "the match did not end within the frames given";
        return w;
    }

    TempDirectory m_data, m_lock, m_documents;
    ScopedWorkingDirectory m_cwd;
    ScopedEnvironment m_environment;
};

// A whole quick match in one venue, from the walk-ons to the result: every kind of the
// dressing's objects is in the main view's visible set on some frame (the banners' cloth, the
// lamps' coronas, the lens flare, the motes in the beams, the lightning on the big screen, the
// sparks, the television camera and the trophy's stand, the door's portal and what stands in
// the tunnel behind it); the jib camera object flies its path of markers from end to end with
// the television camera on it; each of the two players walking out of the tunnel passes the
// gate and fires the pyrotechnics, whose sparks the main view's frame shows as that player
// walks on; the hall's sound objects hold a voice and its music plays on the stream channel.
// In every frame the lens flares are drawn after everything of the 3-D scene, which hides
// them, and before the HUD and the screens drawn over the match (FlareOrder).
// The game runs once per process, so each venue is a case of its own.
void expectDressingShown(const Watched& w)
{
    ASSERT_GT(w.frames, 1000);
    for (const char* type : {"Cloth", "Corona", "Lensflare", "AtmosphereBlims", "Lightning",
                             "ParticleEmitter", "AnimatingModel", "PickupContainer"})
        EXPECT_TRUE(w.seenTypes.count(type)) << type;
    for (const char* object :
         {"banner_left", "glint_left", "flare_left", "motes_left", "screen_bolt", "sparks_left",
          "pyro_left", "tv_camera", "trophy_stand", "tunnel_light"})
        EXPECT_TRUE(w.seen.count(object)) << object;
    EXPECT_LT(w.jibNearStart, 2.0f);
    EXPECT_LT(w.jibNearEnd, 2.0f);
    EXPECT_LT(w.cameraFromJib, 1.0f) << "the television camera leaves the jib";
    EXPECT_TRUE(w.walkerMoved);
    EXPECT_TRUE(w.pyroOn);
    for (int i = 0; i < 2; ++i)
    {
        const char* which = i == 0 ? "first" : "second";
        const Watched::WalkOut& out = w.walkOuts[i];
        EXPECT_TRUE(out.passedGate) << "the " << which << " player does not pass the gate";
        std::printf("the door's fountains as the %s player walks out: at most %d sparks seen in "
                    "a frame, %d frames with three or more\n",
                    which, out.pyroSparksSeen, out.pyroFramesSeen);
        EXPECT_GE(out.pyroFramesSeen, 20) << "the pyrotechnics as the " << which << " player walks out";
    }
    for (const char* sound : {"stand_left_crowd", "stand_right_crowd", "public_address"})
        EXPECT_TRUE(w.soundsInRange.count(sound)) << sound;
    EXPECT_GT(w.musicFrames, 300) << "the hall's music";
    std::string misplaced;
    for (const std::string& line : w.misplacedDraws)
        misplaced += "  " + line + "\n";
    EXPECT_TRUE(w.misplacedDraws.empty()) << misplaced;
    EXPECT_GT(w.flareFrames, 300) << "the frames that drew the venue's lens flare";
}

TEST_F(ContentVenueShow, LongRunFirstVenueShowsItsDressingInAQuickMatch)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    expectDressingShown(play(ContentVenues::kNames[0]));
}

TEST_F(ContentVenueShow, LongRunSecondVenueShowsItsDressingInAQuickMatch)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    expectDressingShown(play(ContentVenues::kNames[1]));
}

TEST_F(ContentVenueShow, LongRunThirdVenueShowsItsDressingInAQuickMatch)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    expectDressingShown(play(ContentVenues::kNames[2]));
}

} // namespace
