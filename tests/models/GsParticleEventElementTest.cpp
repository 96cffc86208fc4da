/*
 * Checks what particle elements do when a particle is born or hits something: play a sound, shake
 * the screen, run a child emitter or leave a mark. Each test writes a small script around one
 * element, loads it as a group, starts particles by hand and calls onCollide() itself, so speed,
 * normal and struck shape are chosen instead of simulated. Started particles belong to an emitter
 * instance, whose releaseAll() gives them back before the test ends.
 */
#include "base/BcGraphFactory.h"
#include "base/BcMemoryStream.h"
#include "models/GsParticleElement_CollideSound.h"
#include "models/GsParticleElement_EmitParticle.h"
#include "models/GsParticleElement_ImpactMark.h"
#include "models/GsParticleElement_WobbleScreen.h"
#include "objects/GsObjectCollisionShape.h"
#include "scene/GsMeshCollisionShape.h"
#include "world/GsCollisionVolume.h"
#include "scene/GsScreenWobbleManager.h"
#include "scene/GsTimedDecal.h"
#include "sound/SndSound.h"
#include "tests/models/ParticleElementTestSupport.h"
#include "tests/sound/SoundTestSupport.h"
#include "tools/CollisionMeshBuilder.h"
#include "world/GsCollisionBroadPhase.h"

#include <cmath>

namespace
{

using tools::ParticleBlockText;

// A particle "p" living 100 s that carries the element "x", and an emitter "e" of `lines`.
std::vector<ParticleBlockText> carrying(const ParticleBlockText& element,
                                        const std::vector<ParticleBlockText>& before = {},
                                        const std::vector<std::string>& lines = {"particle 1 p"})
{
    // The reader looks names up as it meets them, so the order matters: `before`, the element, the
    // particle that attaches it, then the emitter that emits the particle. An element that names
    // another block, as "emitter child" does, needs that block in `before`.
    std::vector<ParticleBlockText> blocks = before;
    blocks.push_back(element);
    blocks.push_back({"particle", "p", {"lifetime const 100", "attachment x"}});
    blocks.push_back({"emitter", "e", lines});
    return blocks;
}

template <class Element>
Element& elementOf(GsParticle& particle)
{
    // Index 0 is enough because carrying() attaches a single element; at() throws if there is
    // none.
    auto* element = dynamic_cast<Element*>(particle.elements().at(0).get());
    EXPECT_NE(element, nullptr);
    return *element;
}

} // namespace

// "collidesound" elements against a loaded audio script.
class CollideSoundTest : public BankTest
{
protected:
    CollideSoundTest()
    {
        writeMono16("Sounds/clink.wav", std::vector<int16_t>(400, 100));
        tools::AudioLayerText layer;
        layer.sample = "Sounds/clink.wav";
        bank = loadBank("Hits.audio", {{"Clink", "", {layer}, {}}});
    }
    ~CollideSoundTest() override
    {
        // The list lets go first, because a manager destroyed while a group is still held reports
        // that group as not freed. The member's own destructor would come too late, as it runs
        // after this body.
        groups = GsParticleGroupList();
        GsParticleGroupManager::destroyInstance();
        BcGraphFactory::destroyInstance();
    }

    SndAudioScript* bank = nullptr;
    GsParticleGroupList groups;
};

// Volume rises linearly from 0 at minvelocity to 1 at maxvelocity: speed 6 gives (6 - 2) / (10 -
// 2) = 0.5, and 12 is held at 1. Speed 2 still plays, at volume 0, while 1 is below the minimum
// and plays nothing.
TEST_F(CollideSoundTest, AHitPlaysAtAVolumeOfItsSpeedAndKeepsNoReference)
{
    ASSERT_NE(bank, nullptr);
    folder.write("hits.ps", tools::writeParticleScript(carrying(
                                {"collidesound", "x",
                                 {"file " + std::string(bank->name().c_str()), "sound clink", "minvelocity 2",
                                  "maxvelocity 10"}})));
    ASSERT_EQ(GsParticleGroupManager::instance()->load("hits.ps", groups), 1) << errorLog();
    GsParticleGroup& group = *groups.group(0);
    SndSound* sound = bank->soundAt(0);
    // Taken after loading, so references held by the loaded group belong to the baseline and only
    // one left behind by a hit would show.
    const int32_t references = sound->referenceCount();

    struct Case
    {
        float speed;
        float volume; // -1: not played
    };
    const Case cases[] = {{6.0f, 0.5f}, {12.0f, 1.0f}, {10.0f, 1.0f}, {2.0f, 0.0f}, {1.0f, -1.0f}};
    GsParticleEmitterInstance emitter(group.findEmitter("e"));
    for (const Case& c : cases)
    {
        // Marks the sound as untouched, which tells a hit that plays nothing from one that plays
        // at volume 0.
        sound->setVolume(-1.0f);
        GsParticle* particle = group.findParticleDef("p")->createParticle();
        particle->start(&emitter, {0, 0, 0}, {0, 0, 0}, {0, c.speed, 0}, 0.0f, 0.0f);
        emitter.appendLive(particle);
        auto& element = elementOf<GsParticleElement_CollideSound>(*particle);
        EXPECT_FALSE(element.onCollide(*particle, nullptr, {0, 1, 0}));
        EXPECT_FLOAT_EQ(sound->volume(), c.volume) << "speed " << c.speed;
        EXPECT_EQ(sound->referenceCount(), references) << "speed " << c.speed;
    }
    emitter.releaseAll();
}

using EventElementTest = ParticleElementTest;

// The wobble is added while the particle starts, so the count is up before onCollide() is called.
// Earlier wobbles remain, which makes the count equal the births: 1, 2, 3.
TEST_F(EventElementTest, AnInstantWobbleRunsOncePerBirthAndNeverOnCollision)
{
    GsScreenWobbleManager::destroyInstance();
    GsParticleGroup& group = loadScript(carrying({"wobblescreen", "x", {"instant true"}}));
    GsParticleEmitterInstance emitter(group.findEmitter("e"));
    GsScreenWobbleManager* wobbles = GsScreenWobbleManager::instance();
    for (int birth = 1; birth <= 3; ++birth)
    {
        GsParticle* particle =
            startParticle(*group.findParticleDef("p"), emitter, {0, 0, 0}, {0, 5, 0});
        EXPECT_EQ(wobbles->count(), birth);
        elementOf<GsParticleElement_WobbleScreen>(*particle).onCollide(*particle, nullptr,
                                                                       {0, 1, 0});
        EXPECT_EQ(wobbles->count(), birth);
    }
    emitter.releaseAll();
    GsScreenWobbleManager::destroyInstance();
}

// Strength follows the same line between the two velocities as a sound's volume: speed 6 gives
// 0.5, so 0.2 and 0.1 become 0.1 and 0.05. Frequency and duration stay unscaled.
TEST_F(EventElementTest, ACollisionWobbleScalesItsStrengthBySpeed)
{
    struct Case
    {
        std::vector<std::string> lines;
        float speed;
        float factor; // -1: no wobble
    };
    const Case cases[] = {
        {{}, 7.0f, 1.0f}, // minimum and maximum 0: full strength at any speed
        {{"minvelocity 2", "maxvelocity 10"}, 6.0f, 0.5f},
        {{"minvelocity 2", "maxvelocity 10"}, 11.0f, 1.0f},
        {{"minvelocity 2", "maxvelocity 10"}, 1.0f, -1.0f},
    };
    for (const Case& c : cases)
    {
        // A new manager for each case keeps the wobble under test at index 0.
        GsScreenWobbleManager::destroyInstance();
        std::vector<std::string> lines = c.lines;
        lines.insert(lines.end(), {"strength 0.2 0.1", "frequency 3 4", "duration 0.5"});
        GsParticleGroup& group = loadScript(carrying({"wobblescreen", "x", lines}));
        GsParticleEmitterInstance emitter(group.findEmitter("e"));
        GsParticle* particle =
            startParticle(*group.findParticleDef("p"), emitter, {1, 2, 3}, {0, c.speed, 0});
        GsScreenWobbleManager* wobbles = GsScreenWobbleManager::instance();
        EXPECT_EQ(wobbles->count(), 0);
        elementOf<GsParticleElement_WobbleScreen>(*particle).onCollide(*particle, nullptr,
                                                                       {0, 1, 0});
        ASSERT_EQ(wobbles->count(), c.factor < 0.0f ? 0 : 1) << c.speed;
        if (c.factor >= 0.0f)
        {
            const GsScreenWobble& w = wobbles->wobble(0);
            EXPECT_FLOAT_EQ(w.startStrength, 0.2f * c.factor);
            EXPECT_FLOAT_EQ(w.endStrength, 0.1f * c.factor);
            EXPECT_EQ(w.startFrequency, 3.0f);
            EXPECT_EQ(w.endFrequency, 4.0f);
            EXPECT_EQ(w.duration, 0.5f);
            // The script has no line for the curve or the outer radius, so these checks pin the
            // values used without one.
            EXPECT_EQ(w.curve, 1);
            EXPECT_EQ(w.position, BcVector3(1, 2, 3));
            EXPECT_EQ(w.outerRadius, 1000.0f);
        }
        emitter.releaseAll();
    }
    GsScreenWobbleManager::destroyInstance();
}

// The child exists from the start but stays idle until a fast enough hit, then emits during a
// single update. Sparks live 100 s, so none die here and liveCount() equals the number emitted.
TEST_F(EventElementTest, ACollisionTriggeredChildEmitsForOneFrameOnly)
{
    const std::vector<ParticleBlockText> child = {
        {"particle", "spark", {"lifetime const 100"}},
        {"emitter", "child", {"emitrate const 60", "particle 1 spark"}}};
    GsParticleGroup& group = loadScript(carrying(
        {"emitparticle", "x", {"emitter child", "triggeroncollision true", "minvelocity 3"}},
        child));
    GsParticleEmitterInstance emitter(group.findEmitter("e"));
    GsParticle* particle =
        startParticle(*group.findParticleDef("p"), emitter, {4, 5, 6}, {0, -5, 0});
    auto& element = elementOf<GsParticleElement_EmitParticle>(*particle);
    ASSERT_NE(element.child(), nullptr);
    // The clock and the particle advance by the same 1/30 s; the child is driven through its
    // parent's update().
    const auto frame = [&] {
        step(1.0 / 30.0);
        particle->update(1.0f / 30.0f);
    };
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(element.child()->liveCount(), 0u);

    // Read before the next frame, because the child has to stand where the particle was when it
    // hit, with its Z axis along the normal given to onCollide().
    const BcVector3 hit = particle->position();
    element.onCollide(*particle, nullptr, {0, 0, 1});
    frame();
    const uint32_t emitted = element.child()->liveCount();
    EXPECT_EQ(emitted, 2u); // 60 a second over 1/30 s
    BcVector3 at;
    element.child()->matrix().translation(at);
    EXPECT_EQ(at, hit);
    EXPECT_EQ(element.child()->matrix().getZAxis(), BcVector3(0, 0, 1));
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(element.child()->liveCount(), emitted);

    // A hit slower than the minimum velocity does nothing.
    particle->setVelocity({0, -2, 0});
    element.onCollide(*particle, nullptr, {0, 0, 1});
    frame();
    EXPECT_EQ(element.child()->liveCount(), emitted);
    emitter.releaseAll();
}

// Without "triggeroncollision" the child emits from the start, 2 sparks in each of 3 frames. Its Z
// axis is the direction of travel: velocity (3, 0, 4) has length 5, which gives (0.6, 0, 0.8).
TEST_F(EventElementTest, AFreeChildFollowsItsParticleAndTurnsWithItsVelocity)
{
    const std::vector<ParticleBlockText> child = {
        {"particle", "spark", {"lifetime const 100"}},
        {"emitter", "child", {"emitrate const 60", "particle 1 spark"}}};
    GsParticleGroup& group = loadScript(carrying({"emitparticle", "x", {"emitter child"}}, child));
    GsParticleEmitterInstance emitter(group.findEmitter("e"));
    GsParticle* particle =
        startParticle(*group.findParticleDef("p"), emitter, {0, 0, 0}, {3, 0, 4});
    auto& element = elementOf<GsParticleElement_EmitParticle>(*particle);
    for (int i = 0; i < 3; ++i)
    {
        step(1.0 / 30.0);
        particle->update(1.0f / 30.0f);
        BcVector3 at;
        element.child()->matrix().translation(at);
        EXPECT_EQ(at, particle->position());
        const BcVector3 z = element.child()->matrix().getZAxis();
        EXPECT_NEAR(z.x, 0.6f, 1e-6f);
        EXPECT_NEAR(z.z, 0.8f, 1e-6f);
        EXPECT_NEAR(element.child()->matrix().getXAxis().dot(z), 0.0f, 1e-6f);
    }
    EXPECT_EQ(element.child()->liveCount(), 6u);
    // The parent goes back to its pool: the child's particles stop with it.
    emitter.releaseAll();
    // Reading `element` after the release relies on the pool keeping the particle and its elements
    // instead of deleting them.
    EXPECT_FALSE(element.active());
}

TEST_F(EventElementTest, AnImpactMarkLeavesATimedDecalOnTheShapeItHits)
{
    // A floor of two triangles over x, z in -50..50, facing up, that takes impact marks.
    std::vector<tools::CollisionTriangle> triangles(2);
    // The corner order makes the edge cross product point to +Y, here (0, 0, 100) x (100, 0, 100)
    // = (0, 10000, 0). Both triangles share the diagonal x = z, so the hit at (5, 0, 5) lies on
    // their common edge.
    triangles[0].corners[0] = {-50.0f, 0.0f, -50.0f};
    triangles[0].corners[1] = {-50.0f, 0.0f, 50.0f};
    triangles[0].corners[2] = {50.0f, 0.0f, 50.0f};
    triangles[1].corners[0] = {-50.0f, 0.0f, -50.0f};
    triangles[1].corners[1] = {50.0f, 0.0f, 50.0f};
    triangles[1].corners[2] = {50.0f, 0.0f, -50.0f};
    const std::string bytes = tools::writeCollisionMesh(*tools::buildCollisionMesh(triangles));
    BcMemoryStream stream(bytes.data(), bytes.size());
    auto floor = std::make_unique<GsObjectCollisionShape>();
    ASSERT_TRUE(floor->read(stream, "Club\\"));
    floor->attachToObject(GsObjectCollisionShape::kImpactMark, nullptr);

    GsParticleGroup& group = loadScript(carrying(
        {"impactmark", "x", {"map textures/white.tga", "radius const 10", "alpha const 0.5",
                             "minvelocity 4"}}));
    GsParticleEmitterInstance emitter(group.findEmitter("e"));
    step(2.0);
    struct Case
    {
        float speed;
        GsObjectCollisionShape* shape;
        size_t marks;
    };
    // The cases share one floor whose decals add up, so the one that leaves a mark comes last.
    // Speed 3 is below minvelocity 4, and the second hit has no shape to carry a mark.
    const Case cases[] = {{3.0f, floor.get(), 0}, {5.0f, nullptr, 0}, {5.0f, floor.get(), 1}};
    for (const Case& c : cases)
    {
        GsParticle* particle =
            startParticle(*group.findParticleDef("p"), emitter, {5, 0, 5}, {0, -c.speed, 0});
        elementOf<GsParticleElement_ImpactMark>(*particle).onCollide(*particle, c.shape,
                                                                     {0, 1, 0});
        EXPECT_EQ(floor->decalList().size(), c.marks) << c.speed;
    }
    const GsTimedDecal& mark = *floor->decalList().front();
    EXPECT_EQ(mark.isActive(), 1);
    EXPECT_EQ(mark.lifetime, 1.0f); // no "lifetime": one second
    EXPECT_EQ(mark.fadeTime, 1.0f);
    EXPECT_EQ(mark.alpha, 0.5f);
    EXPECT_NEAR(mark.startTime, static_cast<float>(BcFrameClock::instance()->gameTime()), 1e-6f);
    EXPECT_EQ(mark.decal().blendMode, GsDecal::kPremultiplied);
    ASSERT_NE(mark.decal().shader(), nullptr);
    ASSERT_FALSE(mark.decal().polygons.empty());
    // The mark spans the radius around the hit on the floor.
    float reach = 0.0f;
    // Takes the largest distance from the hit along X or Z over all vertices, so 10 means the mark
    // extends to the full radius and no further.
    for (const auto& polygon : mark.decal().polygons)
        for (const RcVertex& vertex : polygon.vertices)
        {
            const BcVector3& p = vertex.position;
            EXPECT_NEAR(p.y, 0.0f, 1e-3f);
            reach = std::max(reach, std::max(std::fabs(p.x - 5.0f), std::fabs(p.z - 5.0f)));
        }
    EXPECT_NEAR(reach, 10.0f, 1e-3f);
    emitter.releaseAll();
    // Freed by hand, because the unique_ptr would otherwise keep the shape until after the broad
    // phase instance is destroyed.
    floor.reset();
    GsCollisionBroadPhase::destroyInstance();
}
