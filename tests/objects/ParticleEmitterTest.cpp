/*
 * Drives emitter objects with script messages and simulated frames, then reads emission, ramps,
 * position and ownership back from the particle instance that an object holds. The fixture writes
 * and loads a small particle script, emitter() builds an object from the loaded groups, and
 * frames() moves the shared clock and updates the object. A test therefore sends a message, lets
 * some frames pass and compares the numbers, so the order of sends and frames matters.
 */
#include "tests/objects/ModelObjectTestSupport.h"

#include "base/BcRandom.h"
#include "models/GsParticleEmitterInstance.h"
#include "models/GsParticleGroupManager.h"
#include "objects/ParticleEmitter.h"
#include "tools/ParticleScriptWriter.h"
#include "world/GsModelObject.h"

#include <cmath>

namespace
{

// Emitter objects over a written particle script of one long-lived particle and an emitter
// "puff" of 10 particles a second.
class ParticleEmitterTest : public ModelObjectTest
{
protected:
    ParticleEmitterTest()
    {
        makeLevel(2);
        // The seed is fixed so that whatever draws on the shared random generator repeats from run
        // to run.
        randomSeed(4321);
        // The tests need each clock step to count in full: five steps of 0.1 s must bring a one
        // second ramp to 0.5, so no cap may shorten a step.
        BcFrameClock::instance()->setMaxDeltaMs(0.0f);
        write("fx/puff.ps",
              tools::writeParticleScript({{"particle", "dot", {"lifetime const 100"}},
                                          {"emitter", "puff", {"emitrate const 10",
                                                               "particle 1 dot"}}}));
        EXPECT_EQ(GsParticleGroupManager::instance()->load("fx/puff.ps", groups), 1);
    }
    ~ParticleEmitterTest() override
    {
        // Teardown goes from users to owners: the level is unloaded while the groups its emitters
        // were built from still exist, the list is emptied while its manager is still there, and
        // the manager goes last.
        unload();
        groups = GsParticleGroupList();
        GsParticleGroupManager::destroyInstance();
    }

    // The running count gives the objects of one test different names, emitter1, emitter2 and so
    // on. Alpha and rate are passed as text because they become script values, which the object
    // applies again as it updates while on.
    ParticleEmitter* emitter(const char* emitterName = "puff", int32_t on = 1,
                             const char* alpha = "1", const char* rate = "1")
    {
        return new ParticleEmitter(BcString().format("emitter%d", ++m_count), groups,
                                   emitterName, on, {10.0f, 20.0f, 30.0f}, {0.0f, 0.0f, 0.0f},
                                   0, GsScriptValue(BcString(alpha)), GsScriptValue(BcString(rate)));
    }
    // The clock moves before the update, so the object sees the new time in the same round. The
    // time that passes is count * seconds.
    static void frames(ParticleEmitter* object, int count, double seconds = 0.1)
    {
        for (int i = 0; i < count; ++i)
        {
            advance(seconds);
            object->updateRenderItems();
        }
    }

    GsParticleGroupList groups;
    int m_count = 0;
};

TEST_F(ParticleEmitterTest, SwitchStopsEmissionAndNoTimeResetKeepsTheTiming)
{
    ParticleEmitter* object = emitter();
    ASSERT_NE(object->instance(), nullptr);
    frames(object, 10); // 1 s at 10 a second
    const uint32_t alive = object->instance()->liveCount();
    // Ten a second for one second makes about 10; 9 is accepted because the summed 0.1 steps may
    // fall just short of the last one. With a lifetime of 100 no particle dies during the test, so
    // the count can be compared exactly later.
    EXPECT_GE(alive, 9u);
    EXPECT_EQ(send(object, "switch", {"0"}), 0);
    frames(object, 10);
    EXPECT_EQ(object->instance()->liveCount(), alive);
    EXPECT_FLOAT_EQ(object->instance()->emitRateMultiplier(), 0.0f);
    // The clock is not advanced after this, so the value holds for all the cases. A switch that
    // resets the timing stores the negated game time as the phase.
    const float now = static_cast<float>(BcFrameClock::instance()->gameTime());
    const struct
    {
        std::vector<const char*> arguments;
        bool keeps;
    } cases[] = {
        {{"1"}, false},
        {{"1", "notimereset"}, true},
        {{"1", "NoTimeReset"}, true},
        {{"1", "notimeresets"}, false},
        {{"0", "other"}, false},
    };
    // The word has to match in full but not in case: "NoTimeReset" keeps the planted 5, while
    // "notimeresets" and "other" reset it.
    for (const auto& c : cases)
    {
        object->instance()->setPhaseTime(5.0f);
        send(object, "switch", c.arguments);
        EXPECT_FLOAT_EQ(object->instance()->phaseTime(), c.keeps ? 5.0f : -now)
            << c.arguments.size();
        EXPECT_EQ(object->isOn(),
                  static_cast<int32_t>(std::atoi(c.arguments[0])));
    }
    // The last case switched the object off, and the script property has to agree with isOn().
    EXPECT_FLOAT_EQ(object->getProperty(GsObjectRegistry::instance()->properties().on, BcString())
                        .number(),
                    0.0f);
    send(object, "phasetime", {"2.5"});
    EXPECT_FLOAT_EQ(object->instance()->phaseTime(), 2.5f);
}

TEST_F(ParticleEmitterTest, RampMessagesAndTheScriptValuesThatReplaceThemWhileOn)
{
    // Starts off because the script values, alpha 0.5 and rate 2, would replace the ramps under
    // test while the object is on.
    ParticleEmitter* off = emitter("puff", 0, "0.5", "2");
    const struct
    {
        const char* word;
        std::vector<const char*> arguments;
        float from, to, seconds;
    } cases[] = {
        {"alpha", {"0.5"}, 0.5f, 0.5f, 0.0f},
        {"alpha", {"0", "1"}, 0.0f, 1.0f, 1.0f},
        {"alpha", {"1", "0.25", "4"}, 1.0f, 0.25f, 4.0f},
        {"emitrate", {"3"}, 3.0f, 3.0f, 0.0f},
        {"emitrate", {"0", "2"}, 0.0f, 2.0f, 1.0f},
        {"EmitRate", {"2", "0", "0.5"}, 2.0f, 0.0f, 0.5f},
    };
    // One argument sets a fixed value with no duration, two ramp over a default of 1 second, and a
    // third gives the seconds: "1", "0.25", "4" goes from 1 to 0.25 in 4 s.
    for (const auto& c : cases)
    {
        EXPECT_EQ(send(off, c.word, c.arguments), 0);
        // Only a lower-case 'a' selects the alpha ramp, so "EmitRate" is looked up on the emit
        // rate, where it must arrive whatever its case.
        const GsParticleEmitterInstance::Ramp& ramp = c.word[0] == 'a'
                                                          ? off->instance()->alphaRamp()
                                                          : off->instance()->emitRateRamp();
        EXPECT_FLOAT_EQ(ramp.from, c.from) << c.word << " " << c.arguments.size();
        EXPECT_FLOAT_EQ(ramp.to, c.to) << c.word << " " << c.arguments.size();
        EXPECT_FLOAT_EQ(ramp.seconds, c.seconds) << c.word << " " << c.arguments.size();
    }
    // "alpha" 0 1 ramps over a second while the emitter is off ...
    send(off, "alpha", {"0", "1"});
    frames(off, 5);
    EXPECT_NEAR(off->instance()->alphaMultiplier(), 0.5f, 1e-4f);
    // ... and is replaced by the script value the next frame once it is on.
    send(off, "switch", {"1"});
    frames(off, 1);
    // The old ramp would stand near 0.6 by now, so 0.5 has to come from the script value. The zero
    // duration below shows that the ramp itself was replaced.
    EXPECT_FLOAT_EQ(off->instance()->alphaMultiplier(), 0.5f);
    EXPECT_FLOAT_EQ(off->instance()->alphaRamp().seconds, 0.0f);
    EXPECT_FLOAT_EQ(off->instance()->emitRateMultiplier(), 2.0f);
    send(off, "alpha", {"1", "0", "10"});
    frames(off, 1);
    // The message asked for a ramp from 1, but one update while on has already put the script's
    // 0.5 in its place.
    EXPECT_FLOAT_EQ(off->instance()->alphaRamp().from, 0.5f);
}

TEST_F(ParticleEmitterTest, AnUnknownEmitterMakesNoInstanceButStillTakesMessages)
{
    ParticleEmitter* object = emitter("nothing");
    EXPECT_EQ(object->instance(), nullptr);
    for (const char* word : {"switch", "alpha", "emitrate", "phasetime"})
        EXPECT_EQ(send(object, word, {"0", "1"}), 0) << word;
    // The object was created on, so 0 shows that the switch is recorded on the object even with no
    // instance to pass it to.
    EXPECT_EQ(object->isOn(), 0);
    frames(object, 3);
    object->draw();
    EXPECT_EQ(object->placed, 0);
}

TEST_F(ParticleEmitterTest, TheEmitterFollowsTheObjectWhileOnAndPlacesItsBox)
{
    ParticleEmitter* object = emitter();
    frames(object, 1);
    BcVector3 at = object->instance()->position();
    EXPECT_FLOAT_EQ(at.x, 10.0f);
    EXPECT_FLOAT_EQ(at.z, 30.0f);
    EXPECT_EQ(object->placed, 1);
    EXPECT_EQ(object->mode, GsCullable::kAlwaysVisible);
    // The range 50 to 60 pulls x from 10 up to its nearer bound, 50, which moves the object within
    // one frame.
    send(object, "clamp", {"x", "50", "60"});
    frames(object, 1);
    EXPECT_FLOAT_EQ(object->instance()->position().x, 50.0f);
    // Off, the emitter stays where it was.
    send(object, "switch", {"0"});
    send(object, "clamp", {"x", "80", "90"});
    frames(object, 1);
    EXPECT_FLOAT_EQ(object->instance()->position().x, 50.0f);
}

TEST_F(ParticleEmitterTest, AnAttachedModelOwnsTheEmitterUntilItDies)
{
    GsBonedMesh* mesh = load("arm", armScript());
    ASSERT_NE(mesh, nullptr);
    // The test owns the item and the model gets a plain pointer, so the item has to outlive the
    // model, which is released further down.
    std::unique_ptr<GsBonedMeshInstance> item(instanceOf(mesh));
    auto* model = new GsModelObject("carrier", 0, 1);
    model->addItem(item.get());
    ParticleEmitter* object = emitter();
    object->setAttachedModel(model);
    frames(object, 1);
    EXPECT_EQ(object->instance()->owner(), item.get());
    // Without items the object places the emitter itself.
    auto* bare = new GsModelObject("bare", 0, 1);
    ParticleEmitter* other = emitter();
    other->setAttachedModel(bare);
    frames(other, 1);
    EXPECT_EQ(other->instance()->owner(), nullptr);
    EXPECT_FLOAT_EQ(other->instance()->position().x, 10.0f);
    // The model going takes the owner with it; the emitter carries on at its own place.
    model->release();
    // A link left on the object would lead the next update to a destroyed model. The instance's
    // owner is cleared as well, although the item itself is still alive here.
    EXPECT_EQ(object->attachedModel(), nullptr);
    EXPECT_EQ(object->instance()->owner(), nullptr);
    frames(object, 1);
    EXPECT_FLOAT_EQ(object->instance()->position().x, 10.0f);
}

} // namespace
