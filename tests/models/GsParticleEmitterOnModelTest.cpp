#include "base/BcFrameClock.h"
#include "base/BcRandom.h"
#include "models/GsBone.h"
#include "models/GsParticle.h"
#include "models/GsParticleEmitterInstance.h"
#include "models/GsParticleGroup.h"
#include "models/GsParticleGroupList.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/models/BonedModelTestSupport.h"
#include "tools/ParticleScriptWriter.h"

#include <cmath>

// The arm model with emitters on its elbow and on its skin, on the virtual clocks.
class ParticleOnModelTest : public BonedModelTest
{
protected:
    ParticleOnModelTest()
    {
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        randomSeed(99);
        mesh = load("arm", armScript());
        if (mesh)
            instance = instanceOf(mesh);
        write("Particles/sparks.ps",
              tools::writeParticleScript(
                  {{"particle", "a", {"lifetime const 100"}},
                   {"emitter", "burst", {"emitvelocity const 1", "initialparticle a 60"}}}));
        GsParticleGroupManager::instance()->load("Particles/sparks.ps", particles);
    }
    ~ParticleOnModelTest() override
    {
        instance.reset();
        particles = GsParticleGroupList();
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    static void frame()
    {
        sys::HighResolutionClock::advanceVirtual(sys::HighResolutionClock::frequency() / 50);
        BcFrameClock::instance()->step();
    }

    static BcMatrix4 moved(const BcVector3& to)
    {
        BcMatrix4 m = BcMatrix4::identity();
        m.setTranslation(to);
        return m;
    }

    // Emission off for a frame and on again: the initial burst comes again.
    static void burstAgain(GsParticleEmitterInstance& emitter)
    {
        emitter.setEmitRateRamp(0.0f, 0.0f, 0.0f);
        frame();
        emitter.update();
        emitter.setEmitRateRamp(1.0f, 1.0f, 0.0f);
        frame();
        emitter.update();
    }

    GsBonedMesh* mesh = nullptr;
    std::unique_ptr<GsBonedMeshInstance> instance;
    GsParticleGroupList particles;
};

TEST_F(ParticleOnModelTest, AnEmitterOnABoneSpawnsWhereTheBoneIs)
{
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(particles.count(), 1u);
    GsParticleEmitterInstance emitter(particles.findEmitter("burst"));
    emitter.setOwnerBone(instance.get(), &instance->bone(1));
    instance->setTransform(moved({0, 0, 5}));
    instance->bone(1).worldMatrix() = moved({0.4f, 0, 0});
    frame();
    emitter.update();
    ASSERT_EQ(emitter.liveCount(), 60u);
    EXPECT_EQ(emitter.live(0)->position(), BcVector3(0.4f, 0, 5));

    instance->bone(1).worldMatrix() = moved({0.4f, 1, 0});
    burstAgain(emitter);
    ASSERT_EQ(emitter.liveCount(), 120u);
    EXPECT_EQ(emitter.lastSpawned()->position(), BcVector3(0.4f, 1, 5));
}

TEST_F(ParticleOnModelTest, AnEmitterOnTheModelSpawnsOnItsSkinnedSurfaceAlongTheNormal)
{
    ASSERT_NE(instance, nullptr);
    GsParticleEmitterInstance emitter(particles.findEmitter("burst"));
    emitter.setOwner(instance.get());
    instance->setTransform(moved({0, 0, 5}));
    instance->bone(0).skinMatrix() = BcMatrix4::identity();
    instance->bone(1).skinMatrix() = BcMatrix4::identity();
    frame();
    emitter.update();
    ASSERT_EQ(emitter.liveCount(), 60u);
    for (uint32_t i = 0; i < emitter.liveCount(); ++i)
    {
        const GsParticle& p = *emitter.live(i);
        // On the flat arm (x 0 ... 0.8, y -0.05 ... 0.05 at z 0.5), moved by the instance.
        EXPECT_GE(p.position().x, -1e-5f);
        EXPECT_LE(p.position().x, 0.8f + 1e-5f);
        EXPECT_LE(std::fabs(p.position().y), 0.05f + 1e-5f);
        EXPECT_NEAR(p.position().z, 5.5f, 1e-5f);
        // Emitted along the surface normal (0, 0, -1).
        EXPECT_NEAR(p.velocity().z, -1.0f, 1e-5f);
    }

    // The forearm's skin lifted by 1: new particles follow the animated surface.
    instance->bone(1).skinMatrix() = moved({0, 1, 0});
    burstAgain(emitter);
    ASSERT_EQ(emitter.liveCount(), 120u);
    float highest = 0.0f;
    for (uint32_t i = 0; i < emitter.liveCount(); ++i)
        highest = std::max(highest, emitter.live(i)->position().y);
    EXPECT_GT(highest, 0.5f);
}
