/*
 * Checks how a shader's layers change with time: the current map, the texture matrix, the colour
 * terms, fades and vertex deformation. Most tests write a small script, load it, call updateLayers
 * with a chosen time and read the results back from the layer. Fades are started through a layer
 * context, which holds the states that the update then advances; passing a null context uses the
 * shader's default one. Each result is a function of the time given, so the expected values can be
 * worked out by hand.
 */
#include "render/RcLayerState.h"
#include "tests/render/ShaderTestSupport.h"

#include <cmath>
#include <deque>
#include <limits>
#include <vector>

namespace
{

class LayerAnimationTest : public ShaderTest
{
protected:
    // A shader "anim" with one layer of the given words, read from a script.
    RcShader* readShader(const std::vector<std::string>& layerWords,
                         const std::vector<std::string>& shaderWords = {})
    {
        // A script of its own for every shader, and every group kept to the end.
        groups.emplace_back();
        // The number is taken after the group was added, so the scripts are anim1, anim2 and so
        // on, and no path repeats within a test.
        load("shaders/anim" + std::to_string(groups.size()) + ".shader",
             tools::writeShaderScript({{"anim", shaderWords, {{layerWords}}}}), groups.back());
        // Null unless the script gave exactly one shader. The pointer is not owned by the caller;
        // the entry in groups keeps the shader alive.
        return groups.back()->shaderCount() == 1 ? groups.back()->shaderAt(0) : nullptr;
    }

    // A test may use several shaders side by side, so no group is released before the fixture
    // goes.
    std::deque<RcResourcePointer> groups;
    RcResourcePointer group;
};

TEST_F(LayerAnimationTest, AnimatedMapsPickTheirFrameAndWrapBeforeZero)
{
    for (const char* name : {"f/0.tga", "f/1.tga", "f/2.tga", "f/3.tga"})
        write(name, solidTga(1, 1, 0, 0, 0, 255));
    RcShaderLayer layer;
    for (const char* name : {"f/0.tga", "f/1.tga", "f/2.tga", "f/3.tga"})
        ASSERT_EQ(layer.addMap(name), 1);
    // Two runs through the four maps each second, or 8 frames a second: time 0.3 gives position
    // 2.4.
    layer.animFrequency = 2.0f;
    const struct
    {
        float time;
        // The position is first wrapped into 0 to 4, then lowered by 0.5 and rounded to the
        // nearest integer, ties going to even. For -0.3 that is 1.6, then 1.1, then frame 1.
        int frame;
    } cases[] = {
        {0.3f, 2},    // 2.4 - 0.5 rounds to 2
        {0.125f, 0},  // exactly 1.0: 0.5 rounds to even 0
        {0.4f, 3},
        {-0.3f, 1},   // -2.4 wraps to 1.6
        {-0.5f, 0},   // -4 wraps to 0
        {-1e-9f, 0},  // just below 0 rounds up to the end and wraps to the start
        {std::numeric_limits<float>::infinity(), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.time);
        layer.update(c.time, nullptr);
        EXPECT_EQ(layer.currentMap, c.frame);
        // Even an infinite time has to leave an index that selects a real map.
        EXPECT_NE(layer.currentMapEntry(), nullptr);
    }
}

TEST_F(LayerAnimationTest, ModifiersBuildTheTextureMatrixAboutTheOrigin)
{
    RcShader* plain = readShader({});
    ASSERT_NE(plain, nullptr);
    plain->updateLayers(1.0f, nullptr);
    RcShaderLayer* layer = plain->layerAt(0);
    EXPECT_EQ(layer->matrixAnimated, 0);
    EXPECT_EQ(layer->textureMatrix, BcMatrix3({1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    EXPECT_EQ(layer->colourMultiply, RcColour(1, 1, 1, 1));
    EXPECT_EQ(layer->colourAdd, RcColour(0, 0, 0, 0));

    // The origin is set to 0 0 to keep the matrix simple. About the default middle, halving v
    // would also move it by 0.25.
    RcShader* scrolled = readShader({"scrollu const 0.25", "scalev const 2", "texorigin 0 0"});
    scrolled->updateLayers(1.0f, nullptr);
    layer = scrolled->layerAt(0);
    EXPECT_EQ(layer->matrixAnimated, 1);
    // Scroll first, then the v scale halves v (and the scroll stays in u).
    EXPECT_EQ(layer->textureMatrix, BcMatrix3({1, 0, 0}, {0, 0.5f, 0}, {0.25f, 0, 1}));

    RcShader* rotated = readShader({"rotate const 90"});
    rotated->updateLayers(0.0f, nullptr);
    const BcMatrix3& m = rotated->layerAt(0)->textureMatrix;
    // (0.5, 0.5) stays where it is.
    const float u = 0.5f * m[0].x + 0.5f * m[1].x + m[2].x;
    // Coordinates are row vectors: rows 0 and 1 are the images of the u and v axes, and row 2 is
    // the translation.
    const float v = 0.5f * m[0].y + 0.5f * m[1].y + m[2].y;
    EXPECT_NEAR(u, 0.5f, 1e-6f);
    EXPECT_NEAR(v, 0.5f, 1e-6f);
    // An identity matrix would keep the middle in place too, so this checks that the u axis really
    // turned onto v.
    EXPECT_NEAR(m[0].y, 1.0f, 1e-6f);

    // A scale of 0 keeps the matrix instead of dividing by zero.
    RcShader* flat = readShader({"scaleu const 0"});
    flat->updateLayers(0.0f, nullptr);
    EXPECT_EQ(flat->layerAt(0)->textureMatrix, BcMatrix3({1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    // The layer still counts as animated, since it has a modifier, even though the matrix came out
    // as identity.
    EXPECT_EQ(flat->layerAt(0)->matrixAnimated, 1);
}

TEST_F(LayerAnimationTest, ColourWordsAndIdentity)
{
    RcShader* shader = readShader({"rgbgen red const 2", "rgbgen alpha const 0.25"});
    shader->updateLayers(0.0f, nullptr);
    RcShaderLayer* layer = shader->layerAt(0);
    // A channel with a wave gets multiply 0 and the wave's value in the add term, so it replaces
    // the vertex colour. The red wave of 2 is clamped to 1.
    EXPECT_EQ(layer->colourMultiply, RcColour(0, 1, 1, 0));
    EXPECT_EQ(layer->colourAdd, RcColour(1, 0, 0, 0.25f));

    // A fade multiplies the wave's alpha.
    shader->defaultLayerContext().playAnimation(0, RcLayerState::kSet, 0.5f, 0.0f, 0.0f);
    // The wave's 0.25 times the set alpha of 0.5 gives 0.125.
    shader->updateLayers(0.0f, nullptr);
    EXPECT_EQ(layer->colourAdd.a, 0.125f);

    // Prelit layers keep their vertex colours; the others are drawn white.
    RcShader* brush = readShader({"prelit"});
    brush->addLayer(new RcShaderLayer());
    brush->applyPrelit();
    EXPECT_EQ(brush->layerAt(0)->rgbGenIdentity, 0);
    EXPECT_EQ(brush->layerAt(1)->rgbGenIdentity, 1);

    RcShader* white = readShader({"rgbgen identity"});
    white->updateLayers(0.0f, nullptr);
    // Multiply 0 and add 1 give white whatever the vertex colour is.
    EXPECT_EQ(white->layerAt(0)->colourMultiply, RcColour(0, 0, 0, 0));
    EXPECT_EQ(white->layerAt(0)->colourAdd, RcColour(1, 1, 1, 1));
}

// One row of the fade table: the arguments for playAnimation and the update time, then the
// expected alpha, visibility and mode.
struct FadeCase
{
    const char* title;
    int32_t mode;
    float from, to, duration, time;
    float alpha;
    int32_t visible;
    // 0 means finished; 1 to 4 are set, fade, pulse and strobe still in effect. A set to 0 or 1
    // finishes at once, while a set to 0.5 stays in effect to hold its alpha.
    int32_t modeAfter;
};

TEST_F(LayerAnimationTest, FadesAdvanceAndFinish)
{
    // A pulse goes from the first value to the second and back, with its peak at half the
    // duration, so 0.25 of 1 second gives 0.5. A strobe repeats that: 2.25 wraps to 0.25 and also
    // gives 0.5. With no duration a fade ends on its second value, but a pulse or strobe on its
    // first.
    const FadeCase cases[] = {
        {"set 0 hides", RcLayerState::kSet, 0, 0, 0, 0, 0.0f, 0, 0},
        {"set 1 shows", RcLayerState::kSet, 1, 0, 0, 0, 1.0f, 1, 0},
        {"set half holds", RcLayerState::kSet, 0.5f, 0, 0, 0, 0.5f, 1, 1},
        {"fade half way", RcLayerState::kFade, 1, 0, 2, 1, 0.5f, 1, 2},
        {"fade done", RcLayerState::kFade, 1, 0, 2, 2, 0.0f, 0, 0},
        {"fade before start", RcLayerState::kFade, 1, 0, 2, -1, 1.0f, 1, 2},
        {"pulse peak", RcLayerState::kPulse, 0, 1, 1, 0.5f, 1.0f, 1, 3},
        {"pulse rising", RcLayerState::kPulse, 0, 1, 1, 0.25f, 0.5f, 1, 3},
        {"pulse done", RcLayerState::kPulse, 0, 1, 1, 1, 0.0f, 0, 0},
        {"strobe repeats", RcLayerState::kStrobe, 0, 1, 1, 2.25f, 0.5f, 1, 4},
        {"fade of no time", RcLayerState::kFade, 1, 0, 0, 0, 0.0f, 0, 0},
        {"pulse of no time", RcLayerState::kPulse, 1, 0, 0, 0, 1.0f, 1, 0},
        {"strobe of no time", RcLayerState::kStrobe, 0, 1, 0, 3, 0.0f, 0, 0},
    };
    RcShader* shader = readShader({});
    ASSERT_NE(shader, nullptr);
    RcShaderLayer* layer = shader->layerAt(0);
    // The default context works on this same state, so what playAnimation and updateLayers do to
    // it can be read here.
    RcLayerState* state = layer->ownState();
    for (const FadeCase& c : cases)
    {
        SCOPED_TRACE(c.title);
        *state = RcLayerState();
        // Set beforehand to show that a finished animation clears it, while one still in effect
        // has it at 1.
        state->blendOverride = 1;
        shader->defaultLayerContext().playAnimation(-1, c.mode, c.from, c.to, c.duration);
        // The start stays 0 whatever time earlier rows were updated with, so each row's time is
        // the time since its start.
        EXPECT_EQ(state->fadeStart, 0.0f);
        shader->updateLayers(c.time, nullptr);
        EXPECT_FLOAT_EQ(layer->colourAdd.a, c.alpha);
        // Alpha comes from the fade alone; the vertex alpha is multiplied away.
        EXPECT_EQ(layer->colourMultiply.a, 0.0f);
        EXPECT_EQ(state->visible, c.visible);
        EXPECT_EQ(state->fadeMode, c.modeAfter);
        EXPECT_EQ(state->blendOverride, c.modeAfter == 0 ? 0 : 1);
    }
}

TEST_F(LayerAnimationTest, ContextsCarryTheirOwnStatesAndOffset)
{
    RcShader* shader = readShader({}, {"deformvertexes move 0 0 2 inc 0 1 0 1"});
    RcLayerContext& own = shader->defaultLayerContext();
    // Index -1 addresses every state, and the second of the three values is the source factor.
    own.setLayerValues(-1, 1, 2, 3);
    EXPECT_EQ(own.state(0)->sourceFactor, 2);
    own.playAnimation(0, RcLayerState::kFade, 0.25f, 0.75f, 4.0f);
    // The copy has states of its own: the pulse started on it below leaves the fade in own
    // untouched.
    RcLayerContext copy(own);
    copy.timeOffset = 1.0f;
    EXPECT_EQ(copy.state(0)->fadeTo, 0.75f);
    // -1 with (0, 0) keeps each state's pair; an index past the states does nothing.
    copy.playAnimation(-1, RcLayerState::kPulse, 0.0f, 0.0f, 2.0f);
    copy.playAnimation(7, RcLayerState::kSet, 1.0f, 1.0f, 2.0f);
    EXPECT_EQ(copy.state(0)->fadeMode, RcLayerState::kPulse);
    EXPECT_EQ(copy.state(0)->fadeFrom, 0.25f);
    // The start includes the context's time offset of 1 second.
    EXPECT_EQ(copy.state(0)->fadeStart, 1.0f);
    EXPECT_EQ(own.state(0)->fadeMode, RcLayerState::kFade);

    // The offset comes from the context passed in. At 1.5 seconds without it the move would be 3,
    // and a ramp that wrapped every second would give 1.
    shader->updateLayers(1.5f, &copy);
    // The move deformation ran at 2.5 seconds: direction z 2 times the ramp's 2.5.
    EXPECT_EQ(shader->isDeformMatrixValid(), 1);
    EXPECT_FLOAT_EQ(shader->deformMatrix().row(3).z, 5.0f);
}

TEST_F(LayerAnimationTest, ManagerUpdateAnimatesEveryListedShader)
{
    load("shaders/many.shader",
         tools::writeShaderScript({{"a", {}, {{{"scrollu inc 0 1 0 1"}}}},
                                   {"b", {}, {{{"scrollv inc 0 1 0 1"}}}}}),
         group);
    // One call reaches both shaders through the manager; the u scroll shows in x of the
    // translation row and the v scroll in y.
    RcShaderManager::instance()->update(0.25f);
    EXPECT_FLOAT_EQ(group->shaderAt(0)->layerAt(0)->textureMatrix[2].x, 0.25f);
    EXPECT_FLOAT_EQ(group->shaderAt(1)->layerAt(0)->textureMatrix[2].y, 0.25f);
}

} // namespace
