/*
 * Checks what an instance of a boned mesh does with the mesh it was made from: emitters, bounds,
 * shader phase, lights and shaders. Script and model files are written first, a GsBonedMesh is
 * loaded from them, an instance is made, and the checks read the instance itself or what the
 * renderer recorded for a frame. The drawn model is shared through the mesh, so a shader change
 * made by one instance reaches the others, while pose, spheres and phase are held per instance. A
 * changed bone takes effect in a fixed order: skeleton().update() first, then setTransform(),
 * which places the spheres again.
 */
#include "base/BcRandom.h"
#include "models/GsParticleEmitterDef.h"
#include "models/GsParticleEmitterInstance.h"
#include "render/RcLayerContext.h"
#include "render/RcSkinnedModel.h"
#include "tests/models/BonedModelTestSupport.h"

#include <cmath>

namespace
{

// The tolerance is absolute and applies to each component alone. A failure is reported at the
// lines in here, not at the caller's, so look at the printed values to tell which call failed.
void expectNear(const BcVector3& a, const BcVector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The turn acts about the origin and the move comes after it: with a quarter turn and a move by
// (10, 0, 0), the point (0.4, 0, 0.5) ends at (10, 0.4, 0.5).
BcMatrix4 turnedAndMoved(float angle, const BcVector3& to)
{
    BcMatrix4 m;
    m.setIdentity();
    m.setRotationZ(angle);
    m.setTranslation(to);
    return m;
}

} // namespace

TEST_F(BonedModelTest, AnInstanceWithoutTheVisibleBitDrawsNothingAndStepsNoEmitter)
{
    tools::BonedModelScript script = armScript();
    write("Scripts/BonedModels/arm.bonedmodel", tools::writeBonedModelScript(script));
    write("Models/arm.cfg", tools::AnimConfigWriter()
                                .bind("sparks", "mesh", true, "SparkA")
                                .bind("Sparks", "elbow", false)
                                .text());
    // The particle groups come with the request; here a group made by code.
    GsParticleGroupList groups;
    auto* group = new GsParticleGroup("sparks.par");
    group->addEmitter(std::make_unique<GsParticleEmitterDef>("sparks"));
    groups.add(group);
    GsBonedMesh mesh;
    script.animConfig = "Models/arm.cfg";
    // Written a second time because the first copy went out before animConfig was set. The load
    // reads the file, not the script object, so without this the mesh would have no emitter
    // bindings.
    write("Scripts/BonedModels/arm.bonedmodel", tools::writeBonedModelScript(script));
    mesh.load("Scripts/BonedModels/arm", groups, nullptr);
    // Both lines find the one emitter "sparks", whatever the case of the name they give.
    ASSERT_EQ(mesh.emitterBindings().size(), 2u);

    auto instance = instanceOf(&mesh);
    ASSERT_EQ(instance->emitters().size(), 2u);
    const GsParticleEmitterInstance& onModel = *instance->emitters()[0];
    const GsParticleEmitterInstance& onBone = *instance->emitters()[1];
    // "mesh" is no bone of the arm, so this emitter has no owner bone; "elbow" gives bone 1 of
    // this instance's own skeleton. The on/off word becomes the start of the rate ramp: 1 for on,
    // 0 for off.
    EXPECT_EQ(onModel.ownerBone(), nullptr);
    EXPECT_EQ(onModel.emitRateRamp().from, 1.0f);
    EXPECT_EQ(onBone.ownerBone(), &instance->bone(1));
    EXPECT_EQ(onBone.emitRateRamp().from, 0.0f);
    EXPECT_EQ(onBone.emitRateRamp().to, 0.0f);

    instance->setFlags(0);
    // Set while the instance is hidden, so that the 6 seen in the emitter's bits further down can
    // only have arrived through the later visible frame.
    instance->setSemaphoreMask(6);
    frame([&] { instance->render(); });
    EXPECT_EQ(renderer->frameStatistics().skinnedDraws, 0);
    // The bone's emitter starts switched off; only an update brings its multiplier down.
    EXPECT_EQ(onBone.emitRateMultiplier(), 1.0f);

    instance->setFlags(1);
    frame([&] { instance->render(); });
    EXPECT_GT(renderer->frameStatistics().skinnedDraws, 0);
    EXPECT_EQ(onBone.emitRateMultiplier(), 0.0f);
    EXPECT_EQ(onBone.semaphoreBits(), 6u);

    // Emitter events reach the emitters of bindings of that name (any case).
    const auto words = [](std::initializer_list<const char*> list)
    {
        std::vector<BcPooledString> pooled;
        for (const char* word : list)
            pooled.emplace_back(semaphoreInfoPool(), word);
        return pooled;
    };
    // The words are kind, binding name, from, to and seconds: here the rate goes from 0.5 to 1 in
    // 2 seconds. Kind and name are both matched without regard to case, as the upper-case event
    // after it shows.
    instance->runSemaphoreEvent(words({"emitrate", "sparka", "0.5", "1", "2"}));
    instance->runSemaphoreEvent(words({"EMITALPHA", "SPARKA", "1", "0", "3"}));
    EXPECT_EQ(onModel.emitRateRamp().from, 0.5f);
    EXPECT_EQ(onModel.emitRateRamp().seconds, 2.0f);
    EXPECT_EQ(onModel.alphaRamp().to, 0.0f);
    EXPECT_EQ(onModel.alphaRamp().seconds, 3.0f);
    EXPECT_EQ(onBone.emitRateRamp().from, 0.0f); // no name: no event reaches it
}

TEST_F(BonedModelTest, BoundsWithoutSpheresComeOnceFromTheBindPoseAndTurnWithTheInstance)
{
    GsBonedMesh* mesh = load("arm", armScript());
    auto instance = instanceOf(mesh);
    // The arm spans x 0 ... 0.8, y -0.05 ... 0.05: 40 % of the half-size more on every side.
    expectNear(instance->localBox().minimum(), {-0.16f, -0.07f, 0.5f});
    // In x the half-size is 0.4, so the margin is 0.16 and the box ends at 0.8 + 0.16 = 0.96; in y
    // it is 0.05 and 0.02. The arm is flat in z, where 40 % of nothing leaves both sides at 0.5.
    expectNear(instance->localBox().maximum(), {0.96f, 0.07f, 0.5f});

    // A new pose does not change the box; the world box follows the turn and the move.
    instance->skeleton().bone(0).rotation() = BcQuaternion(0.0f, 0.0f, 0.7071068f, 0.7071068f);
    // The pose must be in force before setTransform runs; otherwise a box wrongly measured again
    // there would still come out unchanged and the check would prove nothing.
    instance->skeleton().update();
    instance->setTransform(turnedAndMoved(static_cast<float>(M_PI) * 0.5f, {10.0f, 0.0f, 0.0f}));
    expectNear(instance->localBox().minimum(), {-0.16f, -0.07f, 0.5f});
    const BcBox& world = instance->worldBox();
    // The quarter turn swaps the sides: the local 1.12 by 0.14 becomes 0.14 by 1.12. The local
    // centre (0.4, 0, 0.5) turns to (0, 0.4, 0.5), so only the move is left in x.
    EXPECT_NEAR(world.maximum().x - world.minimum().x, 0.14f, 1e-4f);
    EXPECT_NEAR(world.maximum().y - world.minimum().y, 1.12f, 1e-4f);
    EXPECT_NEAR(world.center().x, 10.0f, 1e-4f);
    expectNear(instance->boundingSphere().center(), world.center());
}

TEST_F(BonedModelTest, SpheresFollowTheirBonesOnEverySetTransform)
{
    tools::BonedModelScript script = armScript();
    script.sphere = "Models/arm.sph";
    write(script.sphere, tools::writeSphereFile({{"hand", "elbow", 0.1f, {0.4f, 0.0f, 0.0f}},
                                                 {"lost", "wrist", 0.1f, {0.0f, 0.0f, 0.0f}}}));
    GsBonedMesh* mesh = load("arm", script);
    auto instance = instanceOf(mesh);
    // The arm has no bone "wrist", yet that sphere keeps its entry. It adds nothing to the box:
    // the minimum x checked below is that of the hand's sphere alone.
    ASSERT_EQ(instance->spheres().size(), 2u);
    // The elbow lies at x 0.4 and the sphere 0.4 further along it. It is already in place before
    // the first setTransform.
    expectNear(instance->spheres()[0].center(), {0.8f, 0.0f, 0.0f});

    instance->setTransform(turnedAndMoved(0.0f, {0.0f, 5.0f, 0.0f}));
    expectNear(instance->spheres()[0].center(), {0.8f, 5.0f, 0.0f});
    // The box: each sphere's centre +- its radius x 1.5 along the diagonal, relative to the
    // position; the world box is that box moved back.
    const float r = 0.15f / std::sqrt(3.0f);
    // r is about 0.0866, so the world box starts near (0.713, 4.913, -0.087); the local one
    // differs only by the 5 in y.
    expectNear(instance->worldBox().minimum(), {0.8f - r, 5.0f - r, -r});
    expectNear(instance->localBox().minimum(), {0.8f - r, -r, -r});

    instance->skeleton().bone(1).position() = BcVector3(0.0f, 0.4f, 0.0f);
    instance->skeleton().update();
    // The transform is the same as before; the call is repeated because it is what carries the new
    // pose to the spheres. The elbow at (0, 0.4, 0), the sphere's 0.4 in x and the move of 5 give
    // (0.4, 5.4, 0).
    instance->setTransform(turnedAndMoved(0.0f, {0.0f, 5.0f, 0.0f}));
    expectNear(instance->spheres()[0].center(), {0.4f, 5.4f, 0.0f});
}

TEST_F(BonedModelTest, EachInstanceDrawsItsOwnShaderPhase)
{
    GsBonedMesh* mesh = load("arm", armScript());
    // Seeded after the load and right before the instances, because the phase is drawn when an
    // instance is made.
    randomSeed(11);
    auto first = instanceOf(mesh);
    auto second = instanceOf(mesh);
    ASSERT_EQ(first->shaderContexts().count(), 2u);
    const float phase = first->shaderContexts().entry(0)->timeOffset;
    // One draw serves the whole instance: its contexts, one for each shader of the group, share
    // the phase.
    EXPECT_EQ(first->shaderContexts().entry(1)->timeOffset, phase);
    EXPECT_NE(second->shaderContexts().entry(0)->timeOffset, phase);
    for (GsBonedMeshInstance* instance : {first.get(), second.get()})
    {
        const float p = instance->shaderContexts().entry(0)->timeOffset;
        EXPECT_GE(p, 0.0f);
        EXPECT_LT(p, 64.0f);
    }
    // The same seed with nothing drawn in between must give the first instance's phase again. A
    // further random draw in the creation path ahead of the phase would change the value but not
    // this equality.
    randomSeed(11);
    auto again = instanceOf(mesh);
    EXPECT_EQ(again->shaderContexts().entry(0)->timeOffset, phase);
}

TEST_F(BonedModelTest, NearbyLightsComeFirstAndTheOwnLightAfterThem)
{
    GsBonedMesh* mesh = load("arm", armScript());
    auto instance = instanceOf(mesh);
    instance->setTransform(BcMatrix4::identity());
    // Returns a copy of the entry. It is called inside the frame, straight after render(), so that
    // the current index still belongs to this instance's draw.
    const auto lightsOfLastDraw = [&]
    {
        RcShaderManager* manager = RcShaderManager::instance();
        return manager->drawEntry(RcShaderManager::currentEntryIndex);
    };
    frame(
        [&]
        {
            instance->render();
            const RcDrawEntry entry = lightsOfLastDraw();
            EXPECT_EQ(entry.lights[0], &instance->light());
            // A null pointer follows the last light in use.
            EXPECT_EQ(entry.lights[1], nullptr);
            EXPECT_EQ(entry.skeleton, &instance->skeleton());
        });

    GsLight lamp;
    GsProximityMember lampMember(&lamp, GsProximityMember::kLight, 1);
    // The box reaches 1 to each side of the origin and so overlaps the arm, which the identity
    // transform leaves at x 0 to 0.8.
    lampMember.setBox(BcBox({-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}));
    GsProximitySet::instance()->addItem(&lampMember);
    frame(
        [&]
        {
            instance->render();
            const RcDrawEntry entry = lightsOfLastDraw();
            EXPECT_EQ(entry.lights[0], &lamp);
            EXPECT_EQ(entry.lights[1], &instance->light());
        });
    // The set outlives this test but lampMember does not, so it has to be taken out here. The
    // checks above are EXPECT, which go on after a failure, so this line is still reached.
    GsProximitySet::instance()->removeItem(&lampMember);
}

TEST_F(BonedModelTest, ShaderGroupsOfInstancesAndSetShadersChangeTheSharedModel)
{
    GsBonedMesh* mesh = load("arm", armScript());
    RcShader* skin = mesh->skinnedModel(0)->sectionShader(0);
    RcResourcePointer other;
    ShaderTest::load("Models/other.shader",
                     tools::writeShaderScript({{"skin", {}, {{{"map models/glow.tga"}}}}}), other);
    auto plain = instanceOf(mesh);
    // createInstance hands over a raw pointer that the caller must delete, hence the unique_ptr.
    // Passing a shader group here also puts its shaders on the mesh's model.
    auto dressed = std::unique_ptr<GsBonedMeshInstance>(mesh->createInstance(other));
    EXPECT_EQ(dressed->shaderContexts().count(), 1u);
    // Read from the mesh, not from the instance: the instance made without a group now draws with
    // the other "skin" too.
    EXPECT_EQ(mesh->skinnedModel(0)->sectionShader(0), other->shaderAt(0));

    // Slot 0 of the mesh's own group is its "skin", so this undoes what the dressed instance
    // changed.
    mesh->setShaders(mesh->shaderGroup(), 1); // slot by slot
    EXPECT_EQ(mesh->skinnedModel(0)->sectionShader(0), skin);
    mesh->setShaders(other, 0); // by name
    EXPECT_EQ(mesh->skinnedModel(0)->sectionShader(0), other->shaderAt(0));

    frame([&] { dressed->setShadowCaster(2, 4); });
    EXPECT_TRUE(renderer->shadowCasters(2).empty()); // drawn and emptied by the frame's end
}
