/*
 * Feeds shader scripts to the reader and checks the shaders, layers and maps that come out, or the
 * error that is logged. The fixture writes the images and the configuration first, turns word
 * lists into a script, and keeps the loaded group in a member, because that group holds the
 * shaders the checks look at. Two tables pair script words with a check function, and a third
 * pairs broken scripts with the line their error must name. The other tests cover rules that need
 * several layers or several shaders.
 */
#include "render/RcLayerState.h"
#include "render/RcShaderProperties.h"
#include "render/RcTexture.h"
#include "tests/render/ShaderTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

class ShaderScriptTest : public ShaderTest
{
protected:
    ShaderScriptTest()
    {
        for (const char* image : {"textures/a.tga", "textures/b.tga", "textures/c.tga"})
            write(image, solidTga(2, 2, 10, 20, 30, 255));
        // The tables below count on these declarations: "opaque" takes property index 0, so
        // "glass" is 1, and "sort HUD" finds 900. The constructor writes the file so that it is in
        // place before a test loads its first script.
        write("configure/shader.cfg",
              tools::writeShaderConfig({{"opaque", "glass"}, {{"sky", 5}, {"hud", 900}}, {}}));
    }

    // Reads a script of one shader "test" with the given words and layers; null when the
    // shader was not read.
    RcShader* readShader(const std::vector<std::string>& words,
                         const std::vector<tools::ShaderLayerText>& layers)
    {
        // Each call uses the same script name and the same group member, so a shader or layer
        // returned earlier must not be used after the next call.
        load("shaders/test.shader", tools::writeShaderScript({{"test", words, layers}}), group);
        return group->shaderCount() == 1 ? group->shaderAt(0) : nullptr;
    }
    RcShaderLayer* readLayer(const std::vector<std::string>& layerWords)
    {
        // A layer count other than one gives null as well, so the caller's single null check
        // covers a failed read and a missing layer.
        RcShader* shader = readShader({}, {{layerWords}});
        return shader && shader->layerCount() == 1 ? shader->layerAt(0) : nullptr;
    }

    // The shaders and layers handed out are plain pointers without a reference of their own; this
    // member keeps them alive while a check runs.
    RcResourcePointer group;
};

// One row of the shader table: the words go inside the shader's braces, one to a line, and check
// looks at the shader that was read. A failed expectation points into the row's function, and the
// title, used as the trace, says which round it was.
struct ShaderCase
{
    const char* title;
    std::vector<std::string> words;
    std::function<void(const RcShader&)> check;
};

TEST_F(ShaderScriptTest, ShaderWordsSetTheBlockSettings)
{
    // Each row reads a new shader, so settings its words leave out have the values of the
    // "defaults" row.
    const std::vector<ShaderCase> cases = {
        {"defaults", {}, [](const RcShader& s) {
             EXPECT_EQ(s.sortOrder(), 16u);
             EXPECT_EQ(s.cullMode(), RcShader::kCullFront);
             EXPECT_EQ(s.fog(), 1);
             EXPECT_EQ(s.pause(), 1);
             EXPECT_EQ(s.depthBias(), 0);
             EXPECT_EQ(s.deformKind(), RcShader::kDeformNone);
         }},
        {"sort number", {"sort 300"}, [](const RcShader& s) { EXPECT_EQ(s.sortOrder(), 300u); }},
        {"sort name", {"sort HUD"}, [](const RcShader& s) { EXPECT_EQ(s.sortOrder(), 900u); }},
        {"cull disable", {"cull disable"}, [](const RcShader& s) { EXPECT_EQ(s.cullMode(), 0); }},
        {"cull none", {"cull none"}, [](const RcShader& s) { EXPECT_EQ(s.cullMode(), 0); }},
        {"cull back", {"cull back"}, [](const RcShader& s) { EXPECT_EQ(s.cullMode(), 1); }},
        {"cull front", {"cull front"}, [](const RcShader& s) { EXPECT_EQ(s.cullMode(), 2); }},
        {"fog none", {"fog none"}, [](const RcShader& s) { EXPECT_EQ(s.fog(), 0); }},
        {"fog enable", {"fog disable", "fog enable"},
         [](const RcShader& s) { EXPECT_EQ(s.fog(), 1); }},
        {"pause false", {"pause false"}, [](const RcShader& s) { EXPECT_EQ(s.pause(), 0); }},
        {"zbias", {"zbias"}, [](const RcShader& s) { EXPECT_EQ(s.depthBias(), 1); }},
        {"autosprite", {"deformvertexes autosprite"},
         [](const RcShader& s) { EXPECT_EQ(s.deformKind(), 5); }},
        {"autosprite2", {"deformvertexes autosprite2 extra"},
         [](const RcShader& s) { EXPECT_EQ(s.deformKind(), 6); }},
        {"move", {"deformvertexes move 0 0 2 sin 0 3 0 1"}, [](const RcShader& s) {
             // The three numbers after "move" are the direction and the waveform follows them. Its
             // second number is the amplitude, so "sin 0 3 0 1" gives 3.
             EXPECT_EQ(s.deformKind(), RcShader::kDeformMove);
             EXPECT_EQ(s.moveDirection().z, 2.0f);
             ASSERT_NE(s.moveEvaluator(), nullptr);
             EXPECT_EQ(s.moveEvaluator()->amplitude(), 3.0f);
         }},
        {"scale", {"deformvertexes scale const 2 0 0 1"}, [](const RcShader& s) {
             // The first number after the waveform's name is the base, here 2.
             EXPECT_EQ(s.deformKind(), RcShader::kDeformScale);
             ASSERT_NE(s.scaleEvaluator(), nullptr);
             EXPECT_EQ(s.scaleEvaluator()->base(), 2.0f);
         }},
        {"wave", {"deformvertexes wave 0.5 sin 0 1 0 1"}, [](const RcShader& s) {
             // The 0.5 before the waveform is the spread. The waveform itself lands in the move
             // evaluator, so a non-null moveEvaluator() does not tell a wave from a move;
             // deformKind() does.
             EXPECT_EQ(s.deformKind(), RcShader::kDeformWave);
             EXPECT_EQ(s.waveSpread(), 0.5f);
             EXPECT_NE(s.moveEvaluator(), nullptr);
         }},
        {"properties", {"properties", "{", "glass 1 two", "}", "cull back"},
         [](const RcShader& s) {
             // "glass" has index 1 by the fixture's configuration. The "cull back" after the block
             // must still count, which shows that the reader carries on with shader words behind
             // the closing brace.
             ASSERT_NE(s.properties(), nullptr);
             EXPECT_EQ(s.properties()->has(1), 1);
             EXPECT_EQ(s.properties()->has(0), 0);
             ASSERT_EQ(s.properties()->values(1)->size(), 2u);
             EXPECT_EQ(s.cullMode(), 1);
         }},
    };
    for (const ShaderCase& c : cases)
    {
        SCOPED_TRACE(c.title);
        RcShader* shader = readShader(c.words, {});
        ASSERT_NE(shader, nullptr);
        c.check(*shader);
    }
}

// The same arrangement for layers. readLayer() puts the words into a shader's only layer, so the
// depth rules for later layers do not come into play here.
struct LayerCase
{
    const char* title;
    std::vector<std::string> words;
    std::function<void(const RcShaderLayer&)> check;
};

TEST_F(ShaderScriptTest, LayerWordsSetTheLayer)
{
    using L = RcShaderLayer;
    const std::vector<LayerCase> cases = {
        {"defaults", {}, [](const L& l) {
             // Depth writing is settled from the whole layer and not word by word. Without a
             // "depthwrite" it is on here and for "one zero", and off for "add" and "blend". An
             // explicit "depthwrite" wins even when it stands before the "blendfunc", as a row
             // below shows.
             EXPECT_EQ(l.mapCount(), 0u);
             EXPECT_EQ(l.depthWrite, L::kDepthWriteOn); // undecided becomes on
             EXPECT_EQ(l.depthFunction, L::kCompareLessEqual);
             EXPECT_EQ(l.alphaFunction, L::kCompareAlways);
             EXPECT_EQ(l.sourceFactor, 1);
             EXPECT_EQ(l.destinationFactor, 0);
             EXPECT_EQ(l.lighting, 1);
         }},
        {"map", {"map textures/a.tga"}, [](const L& l) {
             ASSERT_EQ(l.mapCount(), 1u);
             EXPECT_EQ(l.mapAt(0)->kind, RcLayerMap::kTexture);
             ASSERT_NE(l.mapAt(0)->texture, nullptr);
             EXPECT_EQ(l.mapAt(0)->texture->name(), "textures/a.tga");
         }},
        {"animmap", {"animmap 2", "{", "textures/a.tga", "textures/b.tga", "textures/c.tga", "}"},
         [](const L& l) {
             // The number is the frequency, and the names between the braces become one map each,
             // in their order.
             EXPECT_EQ(l.mapCount(), 3u);
             EXPECT_EQ(l.animFrequency, 2.0f);
         }},
        {"map replaces animmap", {"animmap 2", "{", "textures/a.tga", "textures/b.tga", "}",
                                  "map textures/c.tga"},
         [](const L& l) {
             // A later "map" clears the frames read before it and does not append to them, so one
             // map is left.
             ASSERT_EQ(l.mapCount(), 1u);
             EXPECT_EQ(l.mapAt(0)->name, "textures/c.tga");
         }},
        {"targets", {"animmap 1", "{", "$target0", "$TARGET7", "}"}, [](const L& l) {
             // The kind is the target's number plus 2, so $target0 gives 2 and $TARGET7 gives 9. A
             // target map has no texture, so code that walks the maps must look at the kind before
             // it uses the pointer.
             ASSERT_EQ(l.mapCount(), 2u);
             EXPECT_EQ(l.mapAt(0)->kind, 2);
             EXPECT_EQ(l.mapAt(1)->kind, 9);
             EXPECT_EQ(l.mapAt(1)->texture, nullptr);
         }},
        {"nomipmaps", {"nomipmaps"}, [](const L& l) { EXPECT_EQ(l.noMipmaps, 1); }},
        {"clamp", {"clamp"}, [](const L& l) { EXPECT_TRUE(l.clampU && l.clampV); }},
        {"clamp u", {"clamp u"}, [](const L& l) { EXPECT_TRUE(l.clampU && !l.clampV); }},
        {"clamp v", {"clamp v"}, [](const L& l) { EXPECT_TRUE(!l.clampU && l.clampV); }},
        {"clamp other", {"clamp w"}, [](const L& l) { EXPECT_TRUE(!l.clampU && !l.clampV); }},
        {"texorigin", {"texorigin 0.25 0.75"}, [](const L& l) {
             EXPECT_EQ(l.texOrigin.x, 0.25f);
             EXPECT_EQ(l.texOrigin.y, 0.75f);
         }},
        {"prelit", {"prelit anything"}, [](const L& l) { EXPECT_EQ(l.prelit, 1); }},
        {"rgbgen identity", {"rgbgen identity"}, [](const L& l) { EXPECT_EQ(l.rgbGenIdentity, 1); }},
        {"rgbgen channels", {"rgbgen red sin", "rgbgen green sin", "rgbgen blue sin",
                             "rgbgen alpha sin 0.5 0.5 0 1"},
         [](const L& l) {
             // The loop relies on the kinds for red, green, blue and alpha being consecutive from
             // kRed. Colour modifiers leave matrixAnimated at 0; the coordinate modifiers in the
             // next row set it.
             ASSERT_EQ(l.modifierCount(), 4u);
             for (uint32_t i = 0; i < 4; ++i)
                 EXPECT_EQ(l.modifierAt(i).kind, RcLayerModifier::kRed + static_cast<int>(i));
             EXPECT_EQ(l.matrixAnimated, 0);
         }},
        {"coordinate modifiers", {"rotate const 90", "scaleu sin", "scalev sin", "scrollu inc",
                                  "scrollv inc 0 2"},
         [](const L& l) {
             // Modifiers are kept in the order of the script. A waveform may be given by name
             // alone, as in "scaleu sin", or with only its leading numbers: "inc 0 2" sets base
             // and amplitude.
             ASSERT_EQ(l.modifierCount(), 5u);
             const int kinds[] = {0, 1, 2, 3, 4};
             for (uint32_t i = 0; i < 5; ++i)
                 EXPECT_EQ(l.modifierAt(i).kind, kinds[i]);
             EXPECT_EQ(l.modifierAt(4).evaluator->amplitude(), 2.0f);
             EXPECT_EQ(l.matrixAnimated, 1);
         }},
        {"turb", {"turb sin 0 1 0 2"}, [](const L& l) {
             // One "turb" becomes two modifiers, a U scale and a V scale, built from the same
             // waveform. The V evaluator has a phase of 0.125, which is none of the numbers in the
             // script, so the two do not run in step.
             ASSERT_EQ(l.modifierCount(), 2u);
             EXPECT_EQ(l.modifierAt(0).kind, RcLayerModifier::kScaleU);
             EXPECT_EQ(l.modifierAt(1).kind, RcLayerModifier::kScaleV);
             EXPECT_EQ(l.modifierAt(1).evaluator->phase(), 0.125f);
         }},
        {"blendfunc add", {"blendfunc add"}, [](const L& l) {
             EXPECT_EQ(l.sourceFactor, 1);
             EXPECT_EQ(l.destinationFactor, 1);
             EXPECT_EQ(l.depthWrite, L::kDepthWriteOff);
         }},
        {"blendfunc filter", {"blendfunc filter"}, [](const L& l) {
             EXPECT_EQ(l.sourceFactor, 0);
             EXPECT_EQ(l.destinationFactor, 2);
         }},
        {"blendfunc blend", {"blendfunc blend"}, [](const L& l) {
             // Blending turns the depth write off when no word asks for it, and this also changes
             // how a following layer tests depth.
             EXPECT_EQ(l.sourceFactor, 4);
             EXPECT_EQ(l.destinationFactor, 5);
             EXPECT_EQ(l.depthWrite, L::kDepthWriteOff);
         }},
        {"blendfunc blend with depthwrite", {"depthwrite", "blendfunc blend"},
         [](const L& l) { EXPECT_EQ(l.depthWrite, L::kDepthWriteOn); }},
        {"blendfunc subtract", {"blendfunc subtract"}, [](const L& l) {
             EXPECT_EQ(l.blendOperation, 1);
             EXPECT_EQ(l.sourceFactor, 1);
         }},
        {"blendfunc factors", {"blendfunc DST_COLOR inv_dst_alpha"}, [](const L& l) {
             // Factor names are read in capitals or small letters alike; the first is the source
             // and the second the destination.
             EXPECT_EQ(l.sourceFactor, 8);
             EXPECT_EQ(l.destinationFactor, 7);
         }},
        {"blendfunc one zero", {"blendfunc one zero"},
         [](const L& l) { EXPECT_EQ(l.depthWrite, L::kDepthWriteOn); }},
        {"depthwrite false", {"depthwrite false"},
         [](const L& l) { EXPECT_EQ(l.depthWrite, L::kDepthWriteOff); }},
        {"depthwrite true", {"depthwrite true"},
         [](const L& l) { EXPECT_EQ(l.depthWrite, L::kDepthWriteOn); }},
        {"depthfunc", {"depthfunc gequal"}, [](const L& l) { EXPECT_EQ(l.depthFunction, 6); }},
        {"alphafunc gt0", {"alphafunc gt0"}, [](const L& l) {
             // One word carries both the comparison and its reference value: "gt0" gives 4 with 0,
             // "lt128" gives 1 with 128. The 6 of "ge128" is also what "depthfunc gequal" gives,
             // so both settings share one numbering.
             EXPECT_EQ(l.alphaFunction, 4);
             EXPECT_EQ(l.alphaReference, 0);
         }},
        {"alphafunc lt128", {"alphafunc lt128"}, [](const L& l) {
             EXPECT_EQ(l.alphaFunction, 1);
             EXPECT_EQ(l.alphaReference, 128);
         }},
        {"alphafunc ge128", {"alphafunc ge128"}, [](const L& l) {
             EXPECT_EQ(l.alphaFunction, 6);
             EXPECT_EQ(l.alphaReference, 128);
         }},
        {"tcgen env", {"tcgen env"}, [](const L& l) {
             EXPECT_EQ(l.tcGen, L::kTcGenEnvironment);
             EXPECT_EQ(l.generatesTexCoords, 1);
         }},
        {"tcgen environment", {"tcgen environment"}, [](const L& l) { EXPECT_EQ(l.tcGen, 2); }},
        {"tcgen chrome", {"tcgen chrome"}, [](const L& l) { EXPECT_EQ(l.tcGen, 3); }},
        {"tcgen cameraspace", {"tcgen cameraspace"}, [](const L& l) { EXPECT_EQ(l.tcGen, 4); }},
        {"tcgen axismap", {"tcgen axismap y 2 3"}, [](const L& l) {
             // With "y" the texture coordinates come from axes 0 and 2. The numbers after the
             // letter scale them in that order, 2 for U and 3 for V.
             EXPECT_EQ(l.tcGen, L::kTcGenAxisMap);
             EXPECT_EQ(l.axisU, 0);
             EXPECT_EQ(l.axisV, 2);
             EXPECT_EQ(l.axisScaleU, 2.0f);
             EXPECT_EQ(l.axisScaleV, 3.0f);
         }},
        {"tcgen axismap x", {"tcgen axismap x 1 1"}, [](const L& l) {
             EXPECT_EQ(l.axisU, 1);
             EXPECT_EQ(l.axisV, 2);
         }},
        {"tcgen axismap long", {"tcgen axismap z 4 5 6"}, [](const L& l) {
             EXPECT_EQ(l.axisU, 0);
             EXPECT_EQ(l.axisV, 0);
             EXPECT_EQ(l.axisScaleU, 4.0f);
         }},
        {"tcwibble", {"tcwibble 5 sin 0 1 0 1"}, [](const L& l) {
             // A single line fills both directions: U and V each get an evaluator, and both take
             // the frequency 5. The wibble also marks the layer as generating its texture
             // coordinates, as "tcgen env" does.
             EXPECT_NE(l.wibbleU, nullptr);
             EXPECT_NE(l.wibbleV, nullptr);
             EXPECT_EQ(l.wibbleFrequencyU, 5.0f);
             EXPECT_EQ(l.wibbleFrequencyV, 5.0f);
             EXPECT_EQ(l.generatesTexCoords, 1);
         }},
        {"tcuwibble", {"tcuwibble 3 sin"}, [](const L& l) {
             // The single-direction form leaves the other side alone: V has no evaluator and stays
             // at its frequency of 10.
             EXPECT_NE(l.wibbleU, nullptr);
             EXPECT_EQ(l.wibbleV, nullptr);
             EXPECT_EQ(l.wibbleFrequencyU, 3.0f);
             EXPECT_EQ(l.wibbleFrequencyV, 10.0f);
         }},
        {"tcvwibble", {"tcvwibble 3 sin"}, [](const L& l) {
             EXPECT_EQ(l.wibbleU, nullptr);
             EXPECT_NE(l.wibbleV, nullptr);
         }},
        {"light disable", {"light disable"}, [](const L& l) { EXPECT_EQ(l.lighting, 0); }},
        {"light other", {"light disable", "light maybe"},
         [](const L& l) { EXPECT_EQ(l.lighting, 0); }},
        {"Render off", {"Render off"}, [](const L& l) { EXPECT_EQ(l.ownState()->visible, 0); }},
        {"render on", {"render off", "render yes"},
         [](const L& l) { EXPECT_EQ(l.ownState()->visible, 1); }},
    };
    for (const LayerCase& c : cases)
    {
        SCOPED_TRACE(c.title);
        RcShaderLayer* layer = readLayer(c.words);
        ASSERT_NE(layer, nullptr);
        c.check(*layer);
    }
}

TEST_F(ShaderScriptTest, LaterLayersTestAgainstTheFirstAndLightmapLayersGo)
{
    // Four layers go in and three come out, as the $lightmap layer is dropped together with its
    // state. Index 1 is therefore the layer with textures/b.tga.
    RcShader* shader = readShader(
        {"sort 20"},
        {{{"map textures/a.tga"}}, {{"map $lightmap"}, true}, {{"map textures/b.tga"}, true},
         {{"map textures/c.tga", "depthfunc less", "depthwrite"}}});
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(shader->layerCount(), 3u);
    EXPECT_EQ(shader->defaultLayerContext().stateCount(), 3u);
    // The first layer writes depth, so a later layer without depth words is drawn only where the
    // depth is equal and writes none itself. The last layer names its own comparison and
    // "depthwrite", and those words win over the rule.
    EXPECT_EQ(shader->layerAt(1)->depthFunction, RcShaderLayer::kCompareEqual);
    EXPECT_EQ(shader->layerAt(1)->depthWrite, RcShaderLayer::kDepthWriteOff);
    EXPECT_EQ(shader->layerAt(1)->mapAt(0)->name, "textures/b.tga");
    EXPECT_EQ(shader->layerAt(2)->depthFunction, RcShaderLayer::kCompareLess);
    EXPECT_EQ(shader->layerAt(2)->depthWrite, RcShaderLayer::kDepthWriteOn);

    // "blendfunc blend" switches off the first layer's depth write. Its depth is then not in the
    // buffer, and an equal test in the second layer would compare against whatever was there
    // before.
    RcShader* second = readShader({}, {{{"blendfunc blend"}}, {{"map textures/a.tga"}}});
    ASSERT_NE(second, nullptr);
    // The first layer writes no depth, so the second tests less-or-equal.
    EXPECT_EQ(second->layerAt(1)->depthFunction, RcShaderLayer::kCompareLessEqual);
}

// Every layer is a pass over all that is drawn with the shader: a shader keeps its first
// layers up to the most it may have, light-map layers not counted, and leaves out the rest,
// read but not kept; the log says so once for the shader. The file goes on after it.
TEST_F(ShaderScriptTest, AShaderKeepsItsFirstLayersUpToTheMostAndLeavesOutTheRest)
{
    // The light-map layer comes first and must not use up a place. After it come kMaxLayers - 1
    // layers with a.tga and one with b.tga, which fill the shader exactly and make b.tga the last
    // layer kept.
    std::vector<tools::ShaderLayerText> layers = {{{"map $lightmap"}}};
    for (uint32_t i = 0; i + 1 < RcShader::kMaxLayers; ++i)
        layers.push_back({{"map textures/a.tga"}});
    layers.push_back({{"map textures/b.tga", "blendfunc add"}, true});
    // Five layers too many. Each carries an "rgbgen" modifier, so if the words of a layer left out
    // were stored in a kept one, the modifier count checked below would no longer be 0.
    for (int i = 0; i < 5; ++i)
        layers.push_back({{"map textures/c.tga", "rgbgen alpha sin 0 1 0 1"}});
    std::string printed = logOf(
        [&]
        {
            load("shaders/many.shader",
                 tools::writeShaderScript({{"many", {"sort 20"}, layers},
                                           {"after", {}, {{{"map textures/c.tga"}}}}}),
                 group);
        });
    ASSERT_EQ(group->shaderCount(), 2u);
    RcShader* many = group->shaderAt(0);
    ASSERT_EQ(many->layerCount(), RcShader::kMaxLayers);
    EXPECT_EQ(many->defaultLayerContext().stateCount(), RcShader::kMaxLayers);
    EXPECT_EQ(many->layersLeftOut(), 5u);
    EXPECT_EQ(many->sortOrder(), 20u);
    EXPECT_EQ(many->layerAt(RcShader::kMaxLayers - 1)->mapAt(0)->name, "textures/b.tga");
    for (uint32_t i = 0; i < many->layerCount(); ++i)
        EXPECT_EQ(many->layerAt(i)->modifierCount(), 0u) << i;
    // The next shader is read in full, so the reader went through the surplus layers up to the
    // closing brace and did not stop at the limit.
    EXPECT_EQ(group->shaderAt(1)->layerCount(), 1u);
    size_t reports = 0;
    // Each search starts one character after the last hit, so a message printed once for each
    // surplus layer would be counted five times.
    for (size_t at = printed.find("the last 5 are left out"); at != std::string::npos;
         at = printed.find("the last 5 are left out", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << printed;
    // The number reported is kMaxLayers + 5 although the script holds one more layer, since the
    // light-map layer is not counted.
    const std::string named = "\"many\" of \"shaders/many.shader\" has " +
                              std::to_string(RcShader::kMaxLayers + 5) + " layers";
    EXPECT_NE(printed.find(named), std::string::npos) << printed;

    // At the most, nothing is left out or said.
    layers.resize(RcShader::kMaxLayers + 1);
    // What remains is the light-map layer and exactly kMaxLayers that count, so this is the
    // largest shader that is kept whole.
    printed = logOf(
        [&] { load("shaders/full.shader", tools::writeShaderScript({{"full", {}, layers}}), group); });
    ASSERT_EQ(group->shaderCount(), 1u);
    EXPECT_EQ(group->shaderAt(0)->layerCount(), RcShader::kMaxLayers);
    EXPECT_EQ(group->shaderAt(0)->layersLeftOut(), 0u);
    EXPECT_EQ(printed.find("left out"), std::string::npos) << printed;
}

struct BadCase
{
    const char* title;
    std::string text;
    int line; // the line the error names
};

TEST_F(ShaderScriptTest, MalformedScriptsEndInAnErrorNamingFileAndLine)
{
    // The error names the line on which the reader gave up. In "no brace" that is 5, where the
    // brace was expected, and not 4, where the name stands. A script that ends too early gets the
    // number after its last line: "animmap end" has six lines and names 7. Words inside a layer
    // sit one brace deeper, so most of those rows name 4.
    const std::vector<BadCase> cases = {
        {"no brace", "good\n{\n}\nbad\ncull back\n", 5},
        {"unknown shader word", "bad\n{\nwobble 3\n}\n", 3},
        {"text after brace", "bad\n{\n} extra\n", 3},
        {"end inside shader", "bad\n{\ncull back\n", 4}, // the line after the last
        {"cull alone", "bad\n{\ncull\n}\n", 3},
        {"cull value", "bad\n{\ncull sideways\n}\n", 3},
        {"fog value", "bad\n{\nfog maybe\n}\n", 3},
        {"pause value", "bad\n{\npause 2\n}\n", 3},
        {"sort count", "bad\n{\nsort 1 2\n}\n", 3},
        {"sort undeclared", "bad\n{\nsort nowhere\n}\n", 3},
        {"zbias value", "bad\n{\nzbias 1\n}\n", 3},
        {"deform alone", "bad\n{\ndeformvertexes\n}\n", 3},
        {"deform move short", "bad\n{\ndeformvertexes move 0 0 1 sin 0 1 0\n}\n", 3},
        {"deform kind", "bad\n{\ndeformvertexes twist\n}\n", 3},
        {"deform waveform", "bad\n{\ndeformvertexes scale nograph 0 1 0 1\n}\n", 3},
        {"layer no brace", "bad\n{\nlayer\nmap textures/a.tga\n}\n", 4},
        {"unknown layer word", "bad\n{\n{\nshine\n}\n}\n", 4},
        {"map count", "bad\n{\n{\nmap a b\n}\n}\n", 4},
        {"animmap no brace", "bad\n{\n{\nanimmap 2\ntextures/a.tga\n}\n}\n", 5},
        {"animmap end", "bad\n{\n{\nanimmap 2\n{\ntextures/a.tga\n", 7},
        {"clamp count", "bad\n{\n{\nclamp u v\n}\n}\n", 4},
        {"texorigin count", "bad\n{\n{\ntexorigin 1\n}\n}\n", 4},
        {"rgbgen value", "bad\n{\n{\nrgbgen purple\n}\n}\n", 4},
        {"rgbgen waveform", "bad\n{\n{\nrgbgen red nograph\n}\n}\n", 4},
        {"scrollu alone", "bad\n{\n{\nscrollu\n}\n}\n", 4},
        {"turb waveform", "bad\n{\n{\nturb nograph\n}\n}\n", 4},
        {"blendfunc count", "bad\n{\n{\nblendfunc one zero one\n}\n}\n", 4},
        {"blendfunc word", "bad\n{\n{\nblendfunc sometimes\n}\n}\n", 4},
        {"blendfunc factor", "bad\n{\n{\nblendfunc one plenty\n}\n}\n", 4},
        {"depthwrite count", "bad\n{\n{\ndepthwrite a b\n}\n}\n", 4},
        {"depthfunc value", "bad\n{\n{\ndepthfunc sideways\n}\n}\n", 4},
        {"alphafunc value", "bad\n{\n{\nalphafunc gt1\n}\n}\n", 4},
        {"tcgen value", "bad\n{\n{\ntcgen sphere\n}\n}\n", 4},
        {"tcgen axismap short", "bad\n{\n{\ntcgen axismap x 1\n}\n}\n", 4},
        {"tcgen axis", "bad\n{\n{\ntcgen axismap w 1 1\n}\n}\n", 4},
        {"tcwibble short", "bad\n{\n{\ntcwibble 5\n}\n}\n", 4},
        {"light count", "bad\n{\n{\nlight\n}\n}\n", 4},
        {"render count", "bad\n{\n{\nrender\n}\n}\n", 4},
        {"nomipmaps count", "bad\n{\n{\nnomipmaps 1\n}\n}\n", 4},
        {"layer end", "bad\n{\n{\nmap textures/a.tga\n", 5},
        {"graph", "graph broken\n{\nxy one\n}\n", 3},
    };
    for (const BadCase& c : cases)
    {
        SCOPED_TRACE(c.title);
        const std::string log = logOf([&] { load("shaders/bad.shader", c.text, group); });
        // The reader's error keeps its lines: the file, the line read, its number, the problem.
        EXPECT_NE(log.find("shaders/bad.shader: Shader Error; shaders/bad.shader\n\n"),
                  std::string::npos)
            << log;
        // The line breaks on both sides make the number match as a whole, so that 3 is not found
        // in 30.
        EXPECT_NE(log.find("\nLine " + std::to_string(c.line) + "\n"), std::string::npos) << log;
        // A broken script still yields a group, only without the broken shader in it; callers
        // cannot take a non-null group as a sign of success.
        ASSERT_NE(group.get(), nullptr);
        EXPECT_EQ(group->findShader("bad"), nullptr);
        // All rows use one file name. Dropping the group here means no group of that name is still
        // held when the next text is loaded.
        group.assign(nullptr);
    }
}

TEST_F(ShaderScriptTest, AFailedShaderKeepsTheOnesBeforeIt)
{
    // Only the second shader is wrong. "third" would be fine by itself but is not read, since an
    // error ends the file.
    const std::string text = tools::writeShaderScript(
        {{"first", {"sort 5"}, {}}, {"second", {"cull sideways"}, {}}, {"third", {}, {}}});
    logOf([&] { load("shaders/partial.shader", text, group); });
    ASSERT_EQ(group->shaderCount(), 1u);
    EXPECT_EQ(group->shaderAt(0)->name(), "first");
    // The manager's list has one shader as well, so the half-read "second" was deleted and not
    // left behind.
    EXPECT_EQ(RcShaderManager::instance()->shaders().count(), 1);
}

TEST_F(ShaderScriptTest, FileStructureRules)
{
    // Graph definitions belong to the group and can drive a layer.
    const std::string preamble = "graph ramp\n{\nxy 0 0\nxy 1 4\n}\n";
    // "ramp" is defined ahead of the shaders, so "scrollu ramp" can use it where a built-in
    // waveform such as "sin" would stand.
    const std::string text = tools::writeShaderScript(
        {{"one", {}, {{{"scrollu ramp"}}}}, {"Two", {}, {}}, {"one", {"cull back"}, {}},
         {"three", {}, {}}},
        preamble);
    load("shaders/structure.shader", text + "last\n", group);
    // The repeated name ends the file: "one" is held twice, nothing after it is read.
    ASSERT_EQ(group->shaderCount(), 3u);
    // The repeated "one" adds a second entry for the existing shader. Its "cull back" is not
    // applied, as the cull mode checked below is still the default.
    EXPECT_EQ(group->shaderAt(2), group->shaderAt(0));
    // One reference for each entry, so a group that lets go of both entries brings the count to 0
    // and no lower.
    EXPECT_EQ(group->shaderAt(0)->references(), 2);
    EXPECT_EQ(group->graphs().size(), 1u);
    EXPECT_EQ(group->shaderAt(0)->cullMode(), RcShader::kCullFront);
    // No index in a group of three can be 99, so the 1 found afterwards must have been written by
    // findShader(). The lookup ignores case: "TWO" finds "Two".
    uint32_t index = 99;
    EXPECT_EQ(group->findShader("TWO", &index), group->shaderAt(1));
    EXPECT_EQ(index, 1u);

    // A file whose last line is a shader name gives an empty shader.
    RcResourcePointer other;
    load("shaders/last.shader", "lonely\n", other);
    ASSERT_EQ(other->shaderCount(), 1u);
    EXPECT_EQ(other->shaderAt(0)->layerCount(), 0u);
}

TEST_F(ShaderScriptTest, PropertySetsAreSharedWhenEqual)
{
    const std::vector<std::string> glass = {"properties", "{", "glass 1", "}"};
    const std::vector<std::string> other = {"properties", "{", "glass 2", "}"};
    load("shaders/props.shader",
         tools::writeShaderScript({{"a", glass, {}}, {"b", glass, {}}, {"c", other, {}}}), group);
    ASSERT_EQ(group->shaderCount(), 3u);
    // "a" and "b" list the same property with the same value and point at one set. "c" differs
    // only in the value, 2 for 1, which is enough for a set of its own.
    EXPECT_EQ(group->shaderAt(0)->properties(), group->shaderAt(1)->properties());
    EXPECT_NE(group->shaderAt(0)->properties(), group->shaderAt(2)->properties());
}

} // namespace
