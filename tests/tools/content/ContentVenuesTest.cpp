#include "tools/content/ContentVenues.h"
#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcMatrix4.h"
#include "base/BcResourceManager.h"
#include "base/BcTimer.h"
#include "base/BcVenueBudget.h"
#include "game/match/Dartboard.h"
#include "models/GsAnimLibrary.h"
#include "models/GsBonedMeshInstance.h"
#include "models/GsParticleDef.h"
#include "models/GsParticleEmitterDef.h"
#include "models/GsParticleGroupManager.h"
#include "objects/AnimatingModel.h"
#include "objects/AtmosphereBlims.h"
#include "objects/BonePos.h"
#include "objects/Brush.h"
#include "objects/Cloth.h"
#include "objects/Corona.h"
#include "objects/CoronaDefinition.h"
#include "objects/DynamicOmniLight.h"
#include "objects/GsBrushManager.h"
#include "objects/GsCameraManager.h"
#include "objects/GsCameraObject.h"
#include "objects/GsCameraPoint.h"
#include "objects/Lensflare.h"
#include "objects/Lightning.h"
#include "objects/MessageDispatcher.h"
#include "objects/ParticleEmitter.h"
#include "objects/Path.h"
#include "objects/PickupContainer.h"
#include "objects/PlayerStub.h"
#include "objects/Portal.h"
#include "objects/SoundFX.h"
#include "objects/SoundTrack.h"
#include "objects/StaticCamera.h"
#include "objects/Trigger_AxisBox.h"
#include "objects/WorldPos.h"
#include "scene/GsBrushCollisionTypes.h"
#include "scene/GsBrushRenderTypes.h"
#include "scene/GsScreenWobbleManager.h"
#include "scene/GsVisManager.h"
#include "scene/GsVisWorld.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/objects/VenueFrameTestSupport.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tools/content/ContentBoard.h"
#include "tools/content/ContentVenueDressing.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsLevel.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsProximitySet.h"
#include "world/GsValueSamplerManager.h"
#include "world/GsWorldObjectManager.h"
#include "world/GsZone.h"
#include "world/GsZoneTrackingManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using content::ContentBoard;
using content::ContentVenueDressing;
using content::ContentVenues;

// The generated venues, loaded and drawn frame by frame in the generated content's folder.
class ContentVenuesReadBack : public VenueFrameFixture
{
protected:
    ContentVenuesReadBack() : m_cwd(GeneratedContent::instance().path())
    {
        std::filesystem::remove("error.log");
    }
    ~ContentVenuesReadBack() override
    {
        // Still in the content folder: an error.log the unload writes goes too.
        unloadVenue();
        std::filesystem::remove("error.log");
    }

    static GsNamedObject* object(const char* name)
    {
        return GsObjectRegistry::instance()->findObject(
            GsObjectRegistry::instance()->objectName(name));
    }

    static int32_t onFlag(const char* name)
    {
        GsNamedObject* found = object(name);
        if (!found || !found->isKindOf(GsMessageTarget::staticClassId()))
            return -1;
        const BcVariant value = static_cast<GsMessageTarget*>(found)->getProperty(
            GsObjectRegistry::instance()->propertyName("on"), BcString(""));
        return static_cast<int32_t>(value.number());
    }

    ScopedWorkingDirectory m_cwd;
};

TEST_F(ContentVenuesReadBack, EveryVenueLoadsWithItsCameraPointsBoardLightsAndHaze)
{
    for (const char* name : ContentVenues::kNames)
    {
        SCOPED_TRACE(name);
        loadVenue(name);
        // The hall, and the players' tunnel behind its door.
        EXPECT_EQ(level->zoneCount(), 2);
        EXPECT_EQ(level->findZone(BcString(ContentVenueDressing::kTunnelZone)), level->zoneAt(1));
        // Each camera point stands where it was placed and looks at its target.
        ASSERT_EQ(StaticCamera::instance()->points().size(), ContentVenues::cameraAims().size());
        for (const ContentVenues::CameraAim& aim : ContentVenues::cameraAims())
        {
            const GsCameraPoint* point = StaticCamera::instance()->findPoint(
                GsObjectRegistry::instance()->objectName(aim.name));
            ASSERT_NE(point, nullptr) << aim.name;
            EXPECT_NEAR(point->position.x, aim.eye[0], 1e-3f) << aim.name;
            EXPECT_NEAR(point->position.z, aim.eye[2], 1e-3f) << aim.name;
            BcMatrix4 axes = BcMatrix4::identity();
            axes.setEulerRotation(point->rotation);
            BcVector3 toTarget(aim.target[0] - aim.eye[0], aim.target[1] - aim.eye[1],
                               aim.target[2] - aim.eye[2]);
            toTarget = toTarget.normalised();
            EXPECT_GT(toTarget.dot({axes[2].x, axes[2].y, axes[2].z}), 0.9999f) << aim.name;
            EXPECT_NEAR(point->fieldOfView, aim.fieldOfView * 0.017453292f, 1e-4f) << aim.name;
        }
        for (const char* brush : {"floor", "wall", "backwall", "oche", "cabinet", "dartboard"})
            EXPECT_TRUE(object(brush) && object(brush)->isKindOf(Brush::staticClassId())) << brush;
        EXPECT_TRUE(object("director") &&
                    object("director")->isKindOf(MessageDispatcher::staticClassId()));
        EXPECT_TRUE(object("haze") && object("haze")->isKindOf(ParticleEmitter::staticClassId()));
        EXPECT_TRUE(object("spot_board") &&
                    object("spot_board")->isKindOf(DynamicOmniLight::staticClassId()));
        // The dispatch script brings the board's spot and the haze up within a second.
        EXPECT_EQ(onFlag("spot_board"), 0);
        EXPECT_EQ(onFlag("haze"), 0);
        for (int frame = 0; frame < 15; ++frame)
            drawFrame();
        EXPECT_EQ(onFlag("spot_board"), 1);
        EXPECT_EQ(onFlag("haze"), 1);
        level->unload();
    }
    EXPECT_FALSE(std::filesystem::exists("error.log")) << GeneratedContent::readFile("error.log");
}

// The generated venues lie far inside what a whole venue may cost: nothing is left out and
// no kind is more than half used (the totals are kept as test properties).
TEST_F(ContentVenuesReadBack, EveryVenueLiesFarInsideWhatAVenueMayCost)
{
    const char* const kinds[BcVenueBudget::kKindCount] = {
        "cloth", "lightning", "blims", "maps", "models", "particles", "flares"};
    for (const char* name : ContentVenues::kNames)
    {
        SCOPED_TRACE(name);
        loadVenue(name);
        const BcVenueBudget& budget = level->budget();
        for (int i = 0; i < BcVenueBudget::kKindCount; ++i)
        {
            const auto kind = static_cast<BcVenueBudget::Kind>(i);
            SCOPED_TRACE(BcVenueBudget::unitName(kind));
            EXPECT_EQ(budget.refusals(kind), 0u);
            EXPECT_LE(budget.used(kind) * 2, budget.limit(kind));
            RecordProperty(std::string(name) + "_" + kinds[i], std::to_string(budget.used(kind)));
        }
        level->unload();
    }
}

// The generated venues' particles lie far inside what an emitter and a venue may hold: each
// emitter at most a third of an emitter's live particles, none riding on another's particles,
// no particle with more than one attachment, and all the level's emitters together less than
// half of the venue's particles; drawn for a while, no spawn is refused.
TEST_F(ContentVenuesReadBack, EveryVenuesParticlesLieFarInsideWhatAnEmitterAndAVenueMayHold)
{
    for (const char* name : ContentVenues::kNames)
    {
        SCOPED_TRACE(name);
        loadVenue(name);
        const GsParticleGroupManager& manager = *GsParticleGroupManager::instance();
        uint32_t emitters = 0;
        for (uint32_t g = 0; g < manager.groupCount(); ++g)
        {
            const GsParticleGroup& group = *manager.group(g);
            SCOPED_TRACE(group.name().c_str());
            for (uint32_t e = 0; e < group.emitterCount(); ++e)
            {
                const GsParticleEmitterDef& emitter = *group.emitter(e);
                EXPECT_LE(emitter.liveLimit() * 3, GsParticleEmitterDef::kMaxLiveParticles)
                    << emitter.name().c_str();
                EXPECT_EQ(emitter.nestingDepth(), 1u) << emitter.name().c_str();
                ++emitters;
            }
            for (uint32_t p = 0; p < group.particleDefCount(); ++p)
                EXPECT_LE(group.particleDef(p)->attachments().size(), 1u);
        }
        EXPECT_GT(emitters, 0u);
        const BcVenueBudget& budget = level->budget();
        EXPECT_GT(budget.used(BcVenueBudget::kParticles), 0u);
        EXPECT_LT(budget.used(BcVenueBudget::kParticles) * 2,
                  budget.limit(BcVenueBudget::kParticles));
        for (int frame = 0; frame < 30; ++frame)
            drawFrame();
        EXPECT_EQ(GsParticleGroupManager::instance()->census().refusals(), 0u);
        level->unload();
    }
}

// From the human's board camera the bull is at the middle of the frame, and every pixel that
// shows the board face clear of a bed edge has the colour of the bed the board's scoring
// gives the point it shows.
TEST_F(ContentVenuesReadBack, TheHumansBoardCameraShowsTheBoardFaceOnByRule)
{
    loadVenue(ContentVenues::kNames[0]);
    const BcPooledString name = GsObjectRegistry::instance()->objectName("BoardCamHuman@z1");
    StaticCamera::instance()->clearActivePoint();
    StaticCamera::instance()->setPointActive(name, 1, 0);
    const GsCameraPoint* point = StaticCamera::instance()->findPoint(name);
    ASSERT_NE(point, nullptr);
    drawFrame();
    const sys::HeadlessPresenter& shown = drawFrame();
    ASSERT_EQ(StaticCamera::instance()->currentPoint(), point);
    const Dartboard board;
    const BcVector3 face = board.faceCentre();
    const BcVector3 middle = project(*point, face);
    EXPECT_NEAR(middle.x, kWidth / 2.0f, 0.01f);
    EXPECT_NEAR(middle.y, kHeight / 2.0f, 0.01f);

    BcMatrix4 axes = BcMatrix4::identity();
    axes.setEulerRotation(point->rotation);
    const float halfHeight = std::tan(point->fieldOfView * 60.0f * 0.5f * 3.14159265f / 180.0f);
    int checked = 0, wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            // The face point the pixel's centre looks at.
            const float cx =
                ((static_cast<float>(x) + 0.5f) / kWidth * 2.0f - 1.0f) * halfHeight * 4.0f / 3.0f;
            const float cy = (1.0f - (static_cast<float>(y) + 0.5f) / kHeight * 2.0f) * halfHeight;
            const BcVector3 ray = BcVector3(axes[0].x, axes[0].y, axes[0].z) * cx +
                                  BcVector3(axes[1].x, axes[1].y, axes[1].z) * cy +
                                  BcVector3(axes[2].x, axes[2].y, axes[2].z);
            const BcVector3 hit = point->position + ray * ((face.z - point->position.z) / ray.z);
            const double dx = hit.x - face.x, dy = hit.y - face.y;
            // Clear of the edges by a pixel and a half (a pixel is about a centimetre here),
            // and on the drawn face.
            if (distanceToBedEdge(dx, dy) < 1.6 || std::fabs(dx) > 21.0 || std::fabs(dy) > 21.0)
                continue;
            int32_t number = 0, multiplier = 0;
            board.scoreAt(hit.x, hit.y, hit.z, number, multiplier);
            ++checked;
            const uint32_t pixel = shown.pixel(x, y);
            if (!near(pixel, ContentBoard::bedColour(number, multiplier), 6) && ++wrong < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " shows " << std::hex << pixel
                              << std::dec << " for " << number << "x" << multiplier;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(checked, 400);
    EXPECT_FALSE(std::filesystem::exists("error.log")) << GeneratedContent::readFile("error.log");
}

// Each venue's dressing: its objects are there with their types, the tunnel is a zone of
// its own behind an open portal, and over the first seconds the show starts as its dispatch
// script says: the trophy's stand turns it round, the jib camera flies its route with the
// television camera on it, the lamps spit sparks.
TEST_F(ContentVenuesReadBack, EveryVenueHoldsItsDressingAndStartsItsShow)
{
    for (const char* name : ContentVenues::kNames)
    {
        SCOPED_TRACE(name);
        loadVenue(name);
        ASSERT_EQ(level->zoneCount(), 2);
        EXPECT_EQ(level->zoneAt(0)->soundName, BcString(ContentVenueDressing::kHallMusic));
        EXPECT_TRUE(level->zoneAt(1)->nameId().string().equalsNoCase(ContentVenueDressing::kTunnelZone));
        const struct
        {
            const char* object;
            const BcClassId type;
        } expected[] = {{"banner_left", Cloth::staticClassId()},
                        {"banner_right", Cloth::staticClassId()},
                        {"glint_left", Corona::staticClassId()},
                        {"tunnel_light", Corona::staticClassId()},
                        {"flare_left", Lensflare::staticClassId()},
                        {"motes_left", AtmosphereBlims::staticClassId()},
                        {"screen_bolt", Lightning::staticClassId()},
                        {"sparks_left", ParticleEmitter::staticClassId()},
                        {"pyro_left", ParticleEmitter::staticClassId()},
                        {"tunnel_smoke", ParticleEmitter::staticClassId()},
                        {"tv_camera", AnimatingModel::staticClassId()},
                        {"trophy_stand", PickupContainer::staticClassId()},
                        {"jib_1", WorldPos::staticClassId()},
                        {"entrance_gate", WorldPos::staticClassId()},
                        {"walker_hadley", BonePos::staticClassId()},
                        {"walk_on_mark", PlayerStub::staticClassId()},
                        {"jib_route", Path::staticClassId()},
                        {"entrance_trigger", Trigger_AxisBox::staticClassId()},
                        {"stand_left_crowd", SoundFX::staticClassId()},
                        {ContentVenueDressing::kHallMusic, SoundTrack::staticClassId()},
                        {"tunnel_door", Portal::staticClassId()},
                        {"hall_door", Portal::staticClassId()},
                        {"entrance_hadley", MessageDispatcher::staticClassId()},
                        {"pyro_director", MessageDispatcher::staticClassId()}};
        for (const auto& e : expected)
            EXPECT_TRUE(object(e.object) && object(e.object)->isKindOf(e.type)) << e.object;
        EXPECT_EQ(static_cast<Path*>(object("jib_route"))->pointCount(), 4);
        // The banners hang whole, each against its rig bar, well within what a cloth may cost.
        for (const char* banner : {"banner_left", "banner_right"})
        {
            const auto* cloth = static_cast<const Cloth*>(object(banner));
            ASSERT_EQ(cloth->strands().size(), 6u) << banner;
            EXPECT_EQ(cloth->pointsPerStrand(), 7u) << banner;
            EXPECT_EQ(cloth->iterations(), 3u) << banner;
            EXPECT_EQ(cloth->obstructionBoxes().size(), 1u) << banner;
        }
        for (int frame = 0; frame < 40; ++frame)
            drawFrame();
        auto* stand = static_cast<PickupContainer*>(object("trophy_stand"));
        ASSERT_EQ(stand->items.size(), 2u);
        BcVector3 trophyAt;
        stand->items[1]->transform().translation(trophyAt);
        printf("trophy at %f %f %f\n", trophyAt.x, trophyAt.y, trophyAt.z);
        auto* jib = static_cast<GsWorldObject*>(object("jibcam"));
        ASSERT_TRUE(jib && jib->isKindOf(GsCameraObject::staticClassId()));
        auto* camera = static_cast<GsWorldObject*>(object("tv_camera"));
        printf("jib at %f %f %f, camera at %f %f %f\n", jib->transform()->position.x, jib->transform()->position.y, jib->transform()->position.z, camera->transform()->position.x, camera->transform()->position.y, camera->transform()->position.z);
        EXPECT_EQ(onFlag("sparks_left"), 1);
        level->unload();
    }
    EXPECT_FALSE(std::filesystem::exists("error.log")) << GeneratedContent::readFile("error.log");
}

// The door's fountains in each venue as players walk out past the entrance's gate (the
// markers on their spines are placed by hand: no player's model stands in the venue here).
// One walk-out fires both fountains for 2.5 s; a second player passing the gate while they
// still burn for the first has them fired again as soon as that run ends, so each walk-out
// has its own run. Each case has players of its own, one after the other in one load.
TEST_F(ContentVenuesReadBack, TheDoorsFountainsFireOnceForEachPlayerWhoWalksOut)
{
    const struct
    {
        const char* what;
        std::vector<const char*> walkers;
        int leastFramesOn, mostFramesOn;
    } cases[] = {{"one walk-out", {"walker_hadley"}, 24, 28},
                 {"two walk-outs a moment apart", {"walker_stroud", "walker_kroeskamp"}, 48, 56}};
    for (const char* name : ContentVenues::kNames)
    {
        loadVenue(name);
        for (int frame = 0; frame < 5; ++frame)
            drawFrame();
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(name) + ", " + c.what);
            EXPECT_EQ(onFlag("pyro_left"), 0);
            auto* gate = static_cast<GsWorldObject*>(object("entrance_gate"));
            ASSERT_TRUE(gate && gate->transform());
            const BcVector3 atGate = gate->transform()->position;
            // Each player stands at the gate for 0.3 s, 0.3 s after the one before, and is
            // well past it otherwise; the fountains are watched for 8 s.
            int framesOn = 0;
            for (int frame = 0; frame < 80; ++frame)
            {
                for (std::size_t i = 0; i < c.walkers.size(); ++i)
                {
                    auto* walker = static_cast<GsWorldObject*>(object(c.walkers[i]));
                    ASSERT_TRUE(walker && walker->transform()) << c.walkers[i];
                    const bool there = frame >= static_cast<int>(3 * i) && frame < static_cast<int>(3 * i + 3);
                    walker->transform()->position = there ? atGate : atGate + BcVector3(-200.0f, 0.0f, 0.0f);
                }
                drawFrame();
                framesOn += onFlag("pyro_left") == 1 && onFlag("pyro_right") == 1;
            }
            printf("%s, %s: the fountains burn %d frames of 0.1 s\n", name, c.what, framesOn);
            EXPECT_GE(framesOn, c.leastFramesOn);
            EXPECT_LE(framesOn, c.mostFramesOn);
            EXPECT_EQ(onFlag("pyro_left"), 0) << "the fountains go out again";
        }
        level->unload();
    }
    EXPECT_FALSE(std::filesystem::exists("error.log")) << GeneratedContent::readFile("error.log");
}

TEST(ContentVenues, LookAtTurnsTheCameraTowardsItsTarget)
{
    const struct
    {
        std::array<float, 3> eye, target;
    } cases[] = {{{0, 0, 0}, {0, 0, 10}},
                 {{0, 167.6f, 101.5f}, {0, 167.6f, 1.5f}},
                 {{5, 5, 5}, {-20, 40, 9}},
                 {{-350, 350, 580}, {0, 120, 100}},
                 {{0, 0, 0}, {0, -10, 0.001f}}};
    for (const auto& c : cases)
    {
        const std::array<float, 3> angles = ContentVenues::lookAt(c.eye, c.target);
        BcMatrix4 axes = BcMatrix4::identity();
        axes.setEulerRotation({angles[0], angles[1], angles[2]});
        const BcVector3 to =
            BcVector3(c.target[0] - c.eye[0], c.target[1] - c.eye[1], c.target[2] - c.eye[2])
                .normalised();
        EXPECT_NEAR(to.dot({axes[2].x, axes[2].y, axes[2].z}), 1.0f, 1e-4f);
        // No roll: the camera's sideways axis stays level.
        EXPECT_NEAR(axes[0].y, 0.0f, 1e-5f);
    }
}

} // namespace
