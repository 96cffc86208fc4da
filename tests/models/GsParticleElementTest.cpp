#include "models/GsParticleElementFactory_Chain.h"
#include "models/GsParticleElementFactory_Light.h"
#include "models/GsParticleElementFactory_Mesh.h"
#include "models/GsParticleElement_Chain.h"
#include "models/GsParticleElement_Light.h"
#include "models/GsParticleElement_LineSprite.h"
#include "models/GsParticleElement_Mesh.h"
#include "models/GsParticleElement_Sprite.h"
#include "tests/models/ParticleElementTestSupport.h"

#include <cmath>
#include <cstring>

namespace
{

using tools::ParticleBlockText;

constexpr float kPi = 3.14159265f;

// A block with one animated value `keyword` of generator `generator`, plus `more` lines.
ParticleBlockText block(const std::string& keyword, const std::string& name,
                        std::vector<std::string> more,
                        const std::vector<std::pair<std::string, tools::ParticleValueText>>& values)
{
    ParticleBlockText result{keyword, name, std::move(more)};
    for (const auto& [word, value] : values)
    {
        const std::vector<std::string> lines = tools::particleValueLines(word, value);
        result.lines.insert(result.lines.end(), lines.begin(), lines.end());
    }
    return result;
}

tools::ParticleValueText value(const std::string& generator, const std::string& lifeLinked = "",
                               const std::string& initOnce = "")
{
    return {generator, lifeLinked, initOnce, ""};
}

// A particle "p" living 100 s that carries the element "x", and an emitter "e" that emits
// nothing by itself.
std::vector<ParticleBlockText> carrying(const ParticleBlockText& element,
                                        const std::vector<std::string>& emitterLines = {})
{
    std::vector<std::string> emitter = {"particle 1 p"};
    emitter.insert(emitter.end(), emitterLines.begin(), emitterLines.end());
    return {element,
            {"particle", "p", {"lifetime const 100", "attachment x"}},
            {"emitter", "e", emitter}};
}

template <class Element>
Element& elementOf(GsParticle& particle)
{
    auto* element = dynamic_cast<Element*>(particle.elements().at(0).get());
    EXPECT_NE(element, nullptr);
    return *element;
}

} // namespace

TEST_F(ParticleElementTest, ASpriteTurnsByItsCurrentSpinRateTimesItsAge)
{
    struct Case
    {
        const char* rate;  // degrees per second, over the age in seconds
        float age;
        float degrees;
    };
    const Case cases[] = {
        {"const 90", 0.5f, 45.0f},
        {"const 90", 1.0f, 90.0f},
        {"const 90", 1.5f, 135.0f},
        {"const 0", 1.0f, 0.0f},
        // A rate growing with the age: the angle is the current rate times the whole age.
        {"inc 0 40", 1.0f, 40.0f},
        {"inc 0 40", 1.5f, 90.0f},
    };
    for (const Case& c : cases)
    {
        GsParticleGroup& group = loadScript(carrying(
            block("sprite", "x", {"map textures/white.tga"}, {{"spinrate", value(c.rate, "false")}})));
        GsParticleEmitterInstance emitter(group.findEmitter("e"));
        GsParticle* particle =
            startParticle(*group.findParticleDef("p"), emitter, {10, 20, 30}, {0, 0, 0});
        particle->update(c.age);
        const auto& sprite = elementOf<GsParticleElement_Sprite>(*particle);
        const BcMatrix4 m = GsParticleElement_Sprite::spunMatrix(*particle, sprite.spinRate().value);
        BcVector3 angles;
        m.eulerAngles(angles);
        BcVector3 position;
        m.translation(position);
        const float expected = std::remainder(c.degrees * kPi / 180.0f, 2.0f * kPi);
        EXPECT_NEAR(std::remainder(angles.z - expected, 2.0f * kPi), 0.0f, 1e-4f)
            << c.rate << " at " << c.age;
        EXPECT_EQ(position, BcVector3(10, 20, 30));
        emitter.releaseAll();
    }
}

TEST_F(ParticleElementTest, ASpriteDrawsAQuadOfItsScaleInTheEmittersAlpha)
{
    GsParticleGroup& group = loadScript(carrying(block(
        "sprite", "x", {"map textures/white.tga"},
        {{"scale", value("const 0.5")}, {"alpha", value("const 0.5")}})));
    GsParticleEmitterInstance emitter(group.findEmitter("e"));
    emitter.setAlphaRamp(0.5f, 0.5f, 0.0f);
    emitter.update();
    startParticle(*group.findParticleDef("p"), emitter, {0, 0, 0}, {0, 0, 0});
    const std::vector<RcVertex> v = captured([&] { emitter.render(); });
    ASSERT_EQ(v.size(), 6u);
    float left = 1e9f, right = -1e9f;
    for (const RcVertex& vertex : v)
    {
        left = std::min(left, vertex.position.x);
        right = std::max(right, vertex.position.x);
        EXPECT_EQ(vertex.colour >> 24, 64u); // 0.5 x 0.5 of 255
    }
    EXPECT_NEAR(right - left, 64.0f, 1e-3f); // 128 units at scale 1
}

TEST_F(ParticleElementTest, AChainDrawsOneConnectedStripPerEmitterDraw)
{
    GsParticleGroup& group = loadScript(carrying(
        block("chain", "x", {"map textures/white.tga", "chain forward"}, {})));
    GsParticleDef& def = *group.findParticleDef("p");
    auto& factory = *dynamic_cast<GsParticleElementFactory_Chain*>(group.findElementFactory("x"));
    GsParticleEmitterInstance one(group.findEmitter("e"));
    GsParticle* a = startParticle(def, one, {-60, 0, 0}, {0, 0, 0});
    GsParticle* b = startParticle(def, one, {-20, 10, 0}, {0, 0, 0}, a);
    startParticle(def, one, {20, -10, 0}, {0, 0, 0}, b);
    GsParticleEmitterInstance two(group.findEmitter("e"));
    GsParticle* c = startParticle(def, two, {0, 40, 0}, {0, 0, 0});
    startParticle(def, two, {40, 40, 0}, {0, 0, 0}, c);

    std::vector<RcVertex> v = captured(
        [&]
        {
            one.render();
            EXPECT_EQ(factory.stripContinues(), 0); // the emitter's draw ends the strip
            two.render();
        });
    // Six vertices a segment: two segments of the first chain, one of the second.
    ASSERT_EQ(v.size(), 18u);
    // The first chain's second segment starts in the end vertices of its first.
    EXPECT_EQ(std::memcmp(&v[6], &v[1], sizeof(RcVertex)), 0);
    EXPECT_EQ(std::memcmp(&v[11], &v[2], sizeof(RcVertex)), 0);
    // The second emitter's strip starts afresh at its own oldest particle.
    EXPECT_NE(std::memcmp(&v[12], &v[7], sizeof(RcVertex)), 0);
    // Its first edge crosses the oldest particle, half the 64-unit band to either side.
    EXPECT_NEAR((v[12].position - BcVector3(0, 40, 0)).length(), 32.0f, 1e-2f);
    EXPECT_NEAR((v[14].position - BcVector3(40, 40, 0)).length(), 32.0f, 1e-2f);
}

TEST_F(ParticleElementTest, ChainParticlesOnTheNeighbourTheyWouldJoinAreKilled)
{
    struct Case
    {
        const char* mode;
        int killed; // index of the particle that goes, -1 for none
        size_t vertices;
    };
    // Three particles a, b, c, oldest first; b sits exactly on a.
    const Case cases[] = {
        {"forward", 1, 6},     // b joins a: killed; c draws to b
        {"back", 0, 6},        // a joins b: killed, b and nothing newer; b draws to c
        {"backtoemit", 0, 12}, // as back, and c draws to the emitter
    };
    for (const Case& c : cases)
    {
        GsParticleGroup& group = loadScript(carrying(
            block("chain", "x", {"map textures/white.tga", std::string("chain ") + c.mode}, {})));
        GsParticleDef& def = *group.findParticleDef("p");
        GsParticleEmitterInstance emitter(group.findEmitter("e"));
        emitter.matrix().setTranslation({0, 100, 0});
        GsParticle* p[3];
        p[0] = startParticle(def, emitter, {0, 0, 0}, {0, 0, 0});
        p[1] = startParticle(def, emitter, {0, 0, 0}, {0, 0, 0}, p[0]);
        p[2] = startParticle(def, emitter, {50, 0, 0}, {0, 0, 0}, p[1]);
        const std::vector<RcVertex> v = captured([&] { emitter.render(); });
        EXPECT_EQ(v.size(), c.vertices) << c.mode;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(p[i]->age() > p[i]->lifetime(), i == c.killed) << c.mode << " " << i;
        emitter.releaseAll();
    }
}

TEST_F(ParticleElementTest, ALineSpriteReachesAlongItsVelocityOrToItsTrailPoint)
{
    struct Case
    {
        std::vector<std::string> lines;
        const char* length;
        bool trail;
        bool drawn;
        BcVector3 far;
    };
    const Case cases[] = {
        {{"projection backward"}, "const 2", false, true, {6, 0, 0}},
        {{"projection forward"}, "const 2", false, true, {-6, 0, 0}},
        {{"normalisevelocity true"}, "const 2", false, true, {2, 0, 0}},
        {{}, "const 0", false, false, {}},
        {{}, "const 0", true, true, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> lines = c.lines;
        lines.push_back("map textures/white.tga");
        std::vector<ParticleBlockText> blocks =
            carrying(block("linesprite", "x", lines, {{"length", value(c.length)}}));
        if (c.trail)
            blocks[1].lines.push_back("trailstarttime const 10");
        GsParticleGroup& group = loadScript(blocks);
        GsParticleEmitterInstance emitter(group.findEmitter("e"));
        GsParticle* particle =
            startParticle(*group.findParticleDef("p"), emitter, {0, 0, 0}, {3, 0, 0});
        particle->update(0.0f);
        BcVector3 far;
        const auto& line = elementOf<GsParticleElement_LineSprite>(*particle);
        ASSERT_EQ(line.farEnd(*particle, far), c.drawn) << c.length;
        if (c.drawn)
        {
            EXPECT_EQ(far, c.far);
        }
        const std::vector<RcVertex> v = captured([&] { emitter.render(); });
        EXPECT_EQ(v.size(), c.drawn ? 6u : 0u);
        emitter.releaseAll();
    }
}

TEST_F(ParticleElementTest, MeshSpinDampingDecaysOnlyValuesTakenOnce)
{
    load("chunk", armScript());
    const std::vector<std::pair<const char*, float>> cases = {{"true", 0.5f}, {"false", 1.0f}};
    for (const auto& [initOnce, decay] : cases)
    {
        GsParticleGroup& group = loadScript(carrying(
            block("mesh", "x", {"mesh Scripts/BonedModels/chunk", "spindamping 0.5"},
                  {{"spinz", value("const 80", "", initOnce)}})));
        GsParticleEmitterInstance emitter(group.findEmitter("e"));
        GsParticle* particle =
            startParticle(*group.findParticleDef("p"), emitter, {0, 0, 0}, {0, 0, 0});
        auto& mesh = elementOf<GsParticleElement_Mesh>(*particle);
        ASSERT_NE(mesh.instance(), nullptr) << "the written model loads";
        // Birth evaluates and damps once.
        float expected = 40.0f;
        EXPECT_FLOAT_EQ(mesh.spin(2).value, expected);
        for (int frame = 0; frame < 4; ++frame)
        {
            particle->update(1.0f / 60.0f);
            expected *= decay;
            EXPECT_FLOAT_EQ(mesh.spin(2).value, expected) << "initonce " << initOnce;
        }
        // A collision damps by its own factor (1 here: nothing changes).
        mesh.onCollide(*particle, nullptr, {0, 1, 0});
        EXPECT_FLOAT_EQ(mesh.spin(2).value, expected);
        emitter.releaseAll();
    }
}

TEST_F(ParticleElementTest, AMeshTurnsByItsSpinOverTheFrameAndFollowsItsParticle)
{
    load("chunk", armScript());
    GsParticleGroup& group = loadScript(carrying(
        block("mesh", "x", {"mesh Scripts/BonedModels/chunk", "collisionspindamping 0.75"},
              {{"spinx", value("const 90")}, {"scale", value("const 2")}})));
    GsParticleEmitterInstance emitter(group.findEmitter("e"));
    GsParticle* particle =
        startParticle(*group.findParticleDef("p"), emitter, {5, 6, 7}, {0, 0, 0});
    auto& mesh = elementOf<GsParticleElement_Mesh>(*particle);
    step(0.5);
    captured([&] { emitter.render(); });
    EXPECT_NEAR(mesh.rotation().x, 0.5f * 90.0f * kPi / 180.0f, 1e-4f);
    BcVector3 placed;
    mesh.instance()->transform().translation(placed);
    EXPECT_EQ(placed, BcVector3(5, 6, 7));
    EXPECT_NEAR(mesh.instance()->transform().getXAxis().length(), 2.0f, 1e-4f);
    mesh.onCollide(*particle, nullptr, {0, 1, 0});
    EXPECT_FLOAT_EQ(mesh.spin(0).value, 22.5f); // a quarter of the spin is left
    emitter.releaseAll();
}

TEST_F(ParticleElementTest, ALightClampsItsColoursAndIsInTheProximitySetWhileItLives)
{
    tools::ParticleColourText vertex{{{"red", value("const 1.7")}, {"green", value("const -0.5")}}};
    ParticleBlockText light = block("light", "x", {}, {{"radius", value("const 50")},
                                                       {"intensity", value("const 0.8")}});
    for (const std::string& line : tools::particleColourLines("vertexcolour", vertex))
        light.lines.push_back(line);
    for (const std::string& line :
         tools::particleColourLines("ambientcolour", {{{"blue", value("const 0.25")}}}))
        light.lines.push_back(line);
    GsParticleGroup& group = loadScript(carrying(light));
    GsParticleEmitterInstance emitter(group.findEmitter("e"));
    emitter.setAlphaRamp(0.5f, 0.5f, 0.0f);
    emitter.update();
    GsParticle* particle =
        startParticle(*group.findParticleDef("p"), emitter, {1, 2, 3}, {0, 0, 0});
    auto& element = elementOf<GsParticleElement_Light>(*particle);
    const GsLight& lit = element.light();
    GsProximitySet* set = GsProximitySet::instance();
    EXPECT_TRUE(set->contains(&lit));
    EXPECT_EQ(lit.diffuseColour().r, 1.0f);
    EXPECT_EQ(lit.diffuseColour().g, 0.0f);
    EXPECT_EQ(lit.diffuseColour().b, 0.0f);
    EXPECT_EQ(lit.ambientColour.b, 0.25f);
    EXPECT_EQ(lit.ambientColour.r, 0.0f);
    // No shader colour generator: the projected colour stays white.
    EXPECT_EQ(lit.colour.r, 1.0f);
    EXPECT_EQ(lit.colour.g, 1.0f);
    EXPECT_EQ(lit.radius, 50.0f);
    EXPECT_FLOAT_EQ(lit.brightness, 0.4f); // intensity x the emitter's alpha
    EXPECT_EQ(lit.position, BcVector3(1, 2, 3));
    EXPECT_EQ(lit.box().maximum(), BcVector3(51, 52, 53));

    emitter.releaseAll();
    EXPECT_FALSE(set->contains(&lit));
    EXPECT_FALSE(element.active());
}
