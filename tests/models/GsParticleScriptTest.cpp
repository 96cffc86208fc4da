/*
 * Tests the particle script reader from text to loaded group: one script that uses the whole
 * language, a table of small scripts that bend one rule each, and checks of the error log and of
 * the bitmap requests. The reader works from top to bottom, resolves names as it meets them and
 * stops at the first fault, leaving the finished blocks in the group. Tests load through the group
 * manager, which shares groups by name, so a script that must really be read needs a file name of
 * its own.
 */
#include "base/BcGraphFactory.h"
#include "models/GsParticleDef.h"
#include "base/BcResourceManager.h"
#include "models/GsParticleElementFactory_Chain.h"
#include "models/GsParticleElementFactory_CollideSound.h"
#include "models/GsParticleElementFactory_EmitParticle.h"
#include "models/GsParticleElementFactory_ImpactMark.h"
#include "models/GsParticleElementFactory_Light.h"
#include "models/GsParticleElementFactory_LineSprite.h"
#include "models/GsParticleElementFactory_Mesh.h"
#include "models/GsParticleElementFactory_Sprite.h"
#include "models/GsParticleElementFactory_WobbleScreen.h"
#include "models/GsParticleEmitterDef.h"
#include "models/GsParticleGroupList.h"
#include "models/GsParticleGroupManager.h"
#include "tests/sound/SoundTestSupport.h"
#include "tools/ParticleScriptWriter.h"

#include <string>
#include <vector>

// Particle scripts written into the test's folder and read through the group manager, with
// an audio script loaded for the "collidesound" blocks.
class ParticleScriptTest : public BankTest
{
protected:
    ParticleScriptTest()
    {
        writeMono16("Sounds/clink.wav", std::vector<int16_t>(400, 100));
        tools::AudioLayerText layer;
        layer.sample = "Sounds/clink.wav";
        bank = loadBank("Sparks.audio", {{"Clink", "", {layer}, {}}});
    }
    ~ParticleScriptTest() override
    {
        // The lists are locals of the tests and already gone here, so the manager has no group
        // left to report as still held.
        GsParticleGroupManager::destroyInstance();
        BcGraphFactory::destroyInstance();
    }

    // Writes `text` as "Particles/<name>" and loads it into `list`; the loader's result.
    int32_t load(const std::string& name, const std::string& text, GsParticleGroupList& list)
    {
        // The file has to be written before the manager looks for it, as a missing script counts
        // as success and adds nothing. The folder is part of the group's name, which is also the
        // name that appears in the error log.
        folder.write("Particles/" + name, text);
        return GsParticleGroupManager::instance()->load(("Particles/" + name).c_str(), list);
    }

    SndAudioScript* bank = nullptr;
};

TEST_F(ParticleScriptTest, AScriptWithEveryBlockAndKeywordReadsIntoItsGroup)
{
    ASSERT_NE(bank, nullptr);
    GsParticleGroupList list;
    ASSERT_EQ(load("fire.ps", tools::writeFullParticleScript(bank->name().c_str(), "clink"), list),
              1)
        << errorLog();
    ASSERT_EQ(list.count(), 1u);
    GsParticleGroup& group = *list.group(0);
    EXPECT_EQ(group.elementFactoryCount(), 9u);
    EXPECT_EQ(group.particleDefCount(), 2u);
    ASSERT_EQ(group.emitterCount(), 1u);
    EXPECT_EQ(group.graphs().size(), 1u);

    const GsParticleEmitterDef& fire = *group.findEmitter("FIRE");
    EXPECT_EQ(fire.domain(), GsParticleEmitterDef::kEllipse);
    for (uint32_t axis = 0; axis < 3; ++axis)
        EXPECT_NE(fire.extent(axis), nullptr);
    EXPECT_FLOAT_EQ(fire.axisBox()[2], 6.0f);
    // The rate comes from the group's one graph block instead of a waveform, so the evaluator has
    // a graph behind it.
    EXPECT_NE(fire.emitRate()->graph(), nullptr);
    EXPECT_EQ(fire.maxParticles(), 50);
    EXPECT_EQ(fire.initialEmission(), 5);
    EXPECT_EQ(fire.maxFrameEmission(), 10);
    EXPECT_FLOAT_EQ(fire.timeSlice(), 0.01f);
    EXPECT_FLOAT_EQ(fire.restrictedEmitAngle(), 0.2f);
    EXPECT_TRUE(fire.renderBackward());
    ASSERT_EQ(fire.choices().size(), 2u);
    // One choice can name several particles under a single weight; the second one here has two,
    // kept in script order.
    EXPECT_FLOAT_EQ(fire.choices()[1].weight, 0.3f);
    ASSERT_EQ(fire.choices()[1].particles.size(), 2u);
    EXPECT_EQ(fire.choices()[1].particles[1], group.findParticleDef("smoke"));
    ASSERT_EQ(fire.initialParticles().size(), 1u);
    EXPECT_EQ(fire.initialParticles()[0].count, 3);
    ASSERT_EQ(fire.semaphores().size(), 2u);
    // Semaphore n is stored as bit n - 1, so 1 << 2 stands for number 3 and 0x8000 below for
    // number 16.
    EXPECT_EQ(fire.semaphores()[0].mask, 1u << 2);
    EXPECT_FALSE(fire.semaphores()[0].alpha);
    EXPECT_FLOAT_EQ(fire.semaphores()[0].to, 1.0f);
    EXPECT_FLOAT_EQ(fire.semaphores()[0].seconds, 0.5f);
    EXPECT_EQ(fire.semaphores()[1].mask, 0x8000u);
    EXPECT_TRUE(fire.semaphores()[1].alpha);
    EXPECT_FLOAT_EQ(fire.semaphores()[1].to, 0.5f);

    const GsParticleDef& ember = *group.findParticleDef("ember");
    EXPECT_EQ(ember.attachments().size(), 8u);
    EXPECT_TRUE(ember.collide());
    EXPECT_TRUE(ember.rotateAlongVelocity());
    EXPECT_FLOAT_EQ(ember.damping(), 0.1f);
    EXPECT_FLOAT_EQ(ember.rebound(), 0.5f);
    EXPECT_FLOAT_EQ(ember.size(), 0.25f);
    EXPECT_EQ(ember.trackMode(), GsParticleDef::kTrackVelocityFree);
    EXPECT_FLOAT_EQ(ember.trackSpeed(), 4.0f);
    EXPECT_NE(ember.trailStartTime(), nullptr);
    ASSERT_NE(ember.driftZ(), nullptr);
    EXPECT_FALSE(ember.driftZ()->lifeLinked());
    EXPECT_TRUE(ember.driftZ()->initOnce());
    EXPECT_EQ(ember.driftZ()->startTime(), GsAnimatedValue::kStartWorld);
    EXPECT_EQ(ember.driftX()->startTime(), GsAnimatedValue::kStartRandom);
    // This flag is read from "smoke" because "ember" collides, and the reader refuses a particle
    // that has both "collide" and "attachtoemitter".
    EXPECT_TRUE(group.findParticleDef("smoke")->attachToEmitter());

    // The second argument is a null pointer passed only for its type: decltype(kind) turns it into
    // the target of the cast. A missing name and a factory of another kind both give null, so
    // callers assert before they use the result.
    auto element = [&group](const char* name, auto* kind) {
        auto* found = dynamic_cast<decltype(kind)>(group.findElementFactory(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    const auto* sprite = element("spark", (GsParticleElementFactory_Sprite*)nullptr);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->bitmapName(), BcString("particles/spark.tga")); // tokens are lower-cased
    EXPECT_EQ(sprite->worldSprite(), 1);
    EXPECT_NE(sprite->spinRate().evaluator(), nullptr);
    EXPECT_TRUE(sprite->scale().lifeLinked());
    EXPECT_TRUE(sprite->alpha().initOnce());
    const auto* tail = element("tail", (GsParticleElementFactory_Chain*)nullptr);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->mode(), GsParticleElementFactory_Chain::kBack);
    EXPECT_EQ(tail->endBitmapName(), BcString("particles/end.tga"));
    EXPECT_NE(tail->tileLength().evaluator(), nullptr);
    const auto* streak = element("streak", (GsParticleElementFactory_LineSprite*)nullptr);
    ASSERT_NE(streak, nullptr);
    EXPECT_EQ(streak->projection(), GsParticleElementFactory_LineSprite::kForward);
    EXPECT_EQ(streak->normaliseVelocity(), 1);
    EXPECT_NE(streak->length().evaluator(), nullptr);
    const auto* chunk = element("chunk", (GsParticleElementFactory_Mesh*)nullptr);
    ASSERT_NE(chunk, nullptr);
    EXPECT_FLOAT_EQ(chunk->spinDamping(), 0.75f);
    EXPECT_FLOAT_EQ(chunk->collisionSpinDamping(), 0.5f);
    EXPECT_EQ(chunk->deactivateOnCollision(), 1);
    EXPECT_EQ(chunk->meshName(), BcString("scripts/bonedmodels/chunk"));
    EXPECT_EQ(chunk->animName(), BcString("spin"));
    EXPECT_EQ(chunk->boneName(), BcString("tip"));
    EXPECT_NE(chunk->spin(2).evaluator(), nullptr);
    const auto* glow = element("glow", (GsParticleElementFactory_Light*)nullptr);
    ASSERT_NE(glow, nullptr);
    using Light = GsParticleElementFactory_Light;
    EXPECT_NE(glow->value(Light::kVertexBlue).evaluator(), nullptr);
    EXPECT_NE(glow->value(Light::kShaderBlue).evaluator(), nullptr);
    EXPECT_NE(glow->value(Light::kAmbientRed).evaluator(), nullptr);
    // A colour channel that gets no value keeps a null evaluator, even when another channel of the
    // same colour has one.
    EXPECT_EQ(glow->value(Light::kAmbientGreen).evaluator(), nullptr);
    EXPECT_EQ(glow->bitmapName(), BcString("particles/glow.tga"));
    const auto* clink = element("clink", (GsParticleElementFactory_CollideSound*)nullptr);
    ASSERT_NE(clink, nullptr);
    // The "file" line resolves to the audio script the fixture loaded, not to a second copy; index
    // 0 is its only sound.
    EXPECT_EQ(clink->audioScript(), bank);
    EXPECT_EQ(clink->soundIndex(), 0);
    EXPECT_FLOAT_EQ(clink->minVelocity(), 2.0f);
    EXPECT_FLOAT_EQ(clink->maxVelocity(), 10.0f);
    const auto* shake = element("shake", (GsParticleElementFactory_WobbleScreen*)nullptr);
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->instant(), 1);
    EXPECT_FLOAT_EQ(shake->startStrength(), 0.1f);
    EXPECT_FLOAT_EQ(shake->endStrength(), 0.02f);
    EXPECT_FLOAT_EQ(shake->startFrequency(), 2.0f);
    EXPECT_FLOAT_EQ(shake->endFrequency(), 0.5f);
    EXPECT_FLOAT_EQ(shake->duration(), 0.4f);
    const auto* scorch = element("scorch", (GsParticleElementFactory_ImpactMark*)nullptr);
    ASSERT_NE(scorch, nullptr);
    EXPECT_NE(scorch->rotation(), nullptr);
    EXPECT_NE(scorch->alpha()->graph(), nullptr);
    EXPECT_FLOAT_EQ(scorch->minVelocity(), 3.0f);
    const auto* sparks = element("sparks", (GsParticleElementFactory_EmitParticle*)nullptr);
    ASSERT_NE(sparks, nullptr);
    // The emitter is stored as a direct pointer found while reading, which is why an
    // "emitparticle" block has to come after the emitter it names.
    EXPECT_EQ(sparks->emitter(), &fire);
    EXPECT_EQ(sparks->triggerOnCollision(), 1);
    EXPECT_FLOAT_EQ(sparks->minVelocity(), 1.5f);
    EXPECT_NE(sparks->emitRate().evaluator(), nullptr);
    // Six bitmaps, the model and its animation wait for the next loading pass.
    EXPECT_EQ(BcResourceManager::instance()->pendingRequestCount(), 8u);
}

namespace
{

// One script with its expected outcome: `result` is what the loader returns, 1 for a full read and
// 0 for a fault, and the counts are the blocks left in the group afterwards. `what` only labels a
// failure.
struct ScriptCase
{
    const char* what;
    std::string text;
    int32_t result;
    uint32_t emitters, particles, elements;
};

const std::string kSprite = "sprite s\n{\n}\n";
// Attaches "s", so it is valid only after kSprite.
const std::string kParticle = "particle p\n{\nattachment s\n}\n";

std::string emitterWith(const std::string& line)
{
    return kSprite + kParticle + "emitter e\n{\n" + line + "\n}\n";
}

} // namespace

// A faulty block is left out together with whatever follows it, while the blocks closed before it
// stay. With "emitparticle" naming a later emitter the fault is in the first block, so the valid
// sprite, particle and emitter behind it are not read and the counts are 0.
TEST_F(ParticleScriptTest, ScriptCasesStopAtTheFirstFaultKeepingWhatWasRead)
{
    // Some rows pin rules that are easy to break by tidying the reader. An "emitparticle" block
    // opens without "{" and fails with one. An unknown "projection" word is accepted, an unknown
    // "chain" word is not. Keywords match in upper case too. In the colour row the sub-block has
    // no "}" of its own: "radius" ends it and is read as a word of the light, and the last "}"
    // closes the light. "} x" does not close a block, and neither does the end of the file.
    const std::vector<ScriptCase> cases = {
        {"semaphore 17 is accepted", emitterWith("semaphore 17 rate 1"), 1, 1, 1, 1},
        {"four-token semaphore", emitterWith("semaphore 2 alpha 0.5"), 1, 1, 1, 1},
        {"five-token semaphore", emitterWith("semaphore 2 alpha 0.5 1"), 0, 0, 1, 1},
        {"semaphore kind", emitterWith("semaphore 2 size 0.5"), 0, 0, 1, 1},
        {"emitter header of three tokens", kSprite + "emitter e x\n{\n}\n", 0, 0, 0, 1},
        {"\"{\" after emitparticle", emitterWith("") + "emitparticle c\n{\nemitter e\n}\n", 0, 1,
         1, 1},
        {"emitparticle without \"{\"", emitterWith("") + "emitparticle c\nemitter e\n}\n", 1, 1, 1,
         2},
        {"emitparticle naming a later emitter", "emitparticle c\nemitter e\n}\n" + emitterWith(""),
         0, 0, 0, 0},
        {"collide with attach", "particle p\n{\ncollide TRUE\nattachtoemitter true\n}\n", 0, 0, 0,
         0},
        {"collide alone", "particle p\n{\ncollide true\n}\n", 1, 0, 1, 0},
        {"graph after its user", emitterWith("emitrate late") + "graph late\n{\nxy 0 0\n}\n", 0, 0,
         1, 1},
        {"graph before its user", "graph late\n{\nxy 0 0\n}\n" + emitterWith("emitrate late"), 1,
         1, 1, 1},
        {"unknown waveform", emitterWith("emitrate nothing 1"), 0, 0, 1, 1},
        {"evaluator line of one token", emitterWith("emitrate"), 0, 0, 1, 1},
        {"particle choice of a missing block", emitterWith("particle 1 q"), 0, 0, 1, 1},
        {"particle choice without name", emitterWith("particle 1"), 0, 0, 1, 1},
        {"initialparticle of a missing block", emitterWith("initialparticle q 2"), 0, 0, 1, 1},
        {"missing attachment", "particle p\n{\nattachment s\n}\n", 0, 0, 0, 0},
        {"unknown domain", emitterWith("domain cone"), 0, 0, 1, 1},
        {"domain with an extra token", emitterWith("domain box 2"), 0, 0, 1, 1},
        {"renderdirection word", emitterWith("renderdirection up"), 0, 0, 1, 1},
        {"maxparticles without count", emitterWith("maxparticles"), 0, 0, 1, 1},
        {"upper-case words", "SPRITE S\n{\nMAP A.TGA\n}\nPARTICLE P\n{\nATTACHMENT s\n}\n", 1, 0,
         1, 1},
        {"projection of another word", "linesprite l\n{\nprojection up\n}\n", 1, 0, 0, 1},
        {"chain of another word", "chain c\n{\nchain sideways\n}\n", 0, 0, 0, 0},
        {"sound before file", "collidesound c\n{\nsound clink\n}\n", 0, 0, 0, 0},
        {"sound of an unloaded file", "collidesound c\n{\nfile none.audio\nsound clink\n}\n", 0, 0,
         0, 0},
        {"strength of one number", "wobblescreen w\n{\nstrength 1\n}\n", 0, 0, 0, 0},
        {"word of another kind", "sprite s\n{\nendmap a.tga\n}\n", 0, 0, 0, 0},
        {"text after \"}\"", kSprite + "particle p\n{\n} x\n}\n", 0, 0, 0, 1},
        {"block cut by the end of the file", kSprite + "emitter e\n{\nmaxparticles 3\n", 0, 0, 0,
         1},
        {"value without \"{\"", "sprite s\n{\nscale\nvalue const 1\n}\n}\n", 0, 0, 0, 0},
        {"value line of three tokens", "sprite s\n{\nscale\n{\ninitonce true x\n}\n}\n", 0, 0, 0,
         0},
        {"value with an unknown word", "sprite s\n{\nscale\n{\nspeed 1\n}\n}\n", 0, 0, 0, 0},
        {"colour sub-block stops at a light word",
         "light l\n{\nvertexcolour\n{\nred\n{\n}\nradius\n{\n}\n}\n", 1, 0, 0, 1},
        {"unknown top-level word", kSprite + "fountain f\n", 0, 0, 0, 1},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const ScriptCase& c = cases[i];
        GsParticleGroupList list;
        // The index gives each case its own name; with a shared one the manager would return the
        // first case's group without reading the new text.
        const std::string name = "case" + std::to_string(i) + ".ps";
        EXPECT_EQ(load(name, c.text, list), c.result) << c.what;
        // Holds for failing scripts too, since a partly read group is still added to the list.
        // Fatal, because the checks below use group(0).
        ASSERT_EQ(list.count(), 1u) << c.what;
        EXPECT_EQ(list.group(0)->emitterCount(), c.emitters) << c.what;
        EXPECT_EQ(list.group(0)->particleDefCount(), c.particles) << c.what;
        EXPECT_EQ(list.group(0)->elementFactoryCount(), c.elements) << c.what;
    }
}

// Such numbers are accepted without an error but get the mask 0, which has no bit in common with a
// set of semaphores. The ends of the valid range, 1 and 16, give the lowest and highest of the
// sixteen bits.
TEST_F(ParticleScriptTest, SemaphoreNumbersOutsideOneToSixteenNeverMatch)
{
    const std::vector<std::pair<const char*, uint32_t>> cases = {
        {"1", 1u}, {"16", 0x8000u}, {"17", 0u}, {"0", 0u}, {"-3", 0u}};
    for (const auto& [number, mask] : cases)
    {
        GsParticleGroupList list;
        ASSERT_EQ(load(std::string("sema") + number + ".ps",
                       emitterWith(std::string("semaphore ") + number + " alpha 0.5"), list),
                  1);
        const std::vector<GsParticleSemaphoreEntry>& entries =
            list.group(0)->emitter(0)->semaphores();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].mask, mask) << number;
        // A single value after "alpha" fills both ends of the fade and leaves its time at 0, so
        // the value applies at once.
        EXPECT_FLOAT_EQ(entries[0].from, 0.5f);
        EXPECT_FLOAT_EQ(entries[0].to, 0.5f);
        EXPECT_FLOAT_EQ(entries[0].seconds, 0.0f);
    }
}

// The log is checked for three separate pieces, the path, the word at fault and the line, so the
// wording around them may change.
TEST_F(ParticleScriptTest, AFailingScriptIsLoggedWithItsNameLineAndReason)
{
    GsParticleGroupList list;
    EXPECT_EQ(load("bad.ps", emitterWith("domain cone"), list), 0);
    const std::string log = errorLog();
    EXPECT_NE(log.find("Particles/bad.ps"), std::string::npos) << log;
    EXPECT_NE(log.find("domain"), std::string::npos) << log;
    EXPECT_NE(log.find("Line 10"), std::string::npos) << log; // the line of "domain cone"
}

TEST_F(ParticleScriptTest, OnlyBlocksThatReadInFullRequestTheirBitmaps)
{
    // The failing block would otherwise leave a request aimed into a deleted factory.
    const std::vector<std::pair<std::string, size_t>> cases = {
        {"sprite s\n{\nmap a.tga\n}\n", 1u},
        {"sprite s\n{\nmap a.tga\nspin 3\n}\n", 0u},
        {"chain c\n{\nmap a.tga\nendmap b.tga\n}\n", 2u},
        {"chain c\n{\nmap a.tga\nendmap b.tga\n", 0u},
        {"light l\n{\n}\n", 0u},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        BcResourceManager* manager = BcResourceManager::instance();
        // Requests of earlier cases are still pending, so each case is measured as a difference:
        // after the first one the count starts from 1, not 0.
        const size_t before = manager->pendingRequestCount();
        GsParticleGroupList list;
        // The result is ignored because two of the scripts are meant to fail; only the requests
        // matter here.
        load("requests" + std::to_string(i) + ".ps", cases[i].first, list);
        EXPECT_EQ(manager->pendingRequestCount() - before, cases[i].second) << cases[i].first;
    }
}
