/*
 * Parses one layer block of a shader script into the fields of the layer. parseBlock checks the
 * opening brace, parseBody walks the lines up to the closing one, and parseWord hands each line to
 * the reader of its first word. Readers store plain settings directly, load maps through
 * GsGraphics, or build evaluators that the layer then owns. An error is recorded on the tokeniser
 * and passed up as false, which ends the parse at that line, with the settings of earlier lines
 * still in place.
 */
#include "render/RcShaderLayer.h"

#include "base/BcKeywords.h"
#include "base/BcTokeniser.h"
#include "render/RcLayerState.h"
#include "render/RcTexture.h"
#include "scene/GsGraphics.h"

namespace
{

// Returns false in every case, so that a reader can record the error and leave in one statement,
// as "return fail(...)" or "condition || fail(...)".
bool fail(BcTokeniser& tokeniser, const char* message)
{
    tokeniser.setError(message);
    return false;
}

bool isWord(const BcString& token, const BcString& word)
{
    return token.equalsNoCase(word);
}

// The position in this table is the stored factor number. parseBlendFunc also writes these numbers
// directly for its named modes, so reordering the table would change what those modes mean.
const char* const kBlendFactorNames[] = {
    "zero",      "one",           "src_color", "inv_src_color", "src_alpha",
    "inv_src_alpha", "dst_alpha", "inv_dst_alpha", "dst_color", "inv_dst_color",
};

} // namespace

RcShaderLayer::RcShaderLayer()
{
    maps.reserve(8);
    // The identity matrix: texture coordinates pass through unchanged.
    textureMatrix.set(1, 0, 0, 0, 1, 0, 0, 0, 1);
}

RcShaderLayer::~RcShaderLayer()
{
    // The map entries hold plain texture pointers, which have to be given back to GsGraphics;
    // destroying the vector alone would not do that.
    clearMaps();
}

int32_t RcShaderLayer::blendFactorFromName(const BcString& word)
{
    for (int32_t i = 0; i < 10; ++i)
        if (word.compareNoCase(kBlendFactorNames[i]) == 0)
            return i;
    return -1;
}

// ---- Maps and modifiers

int RcShaderLayer::addMap(const char* name)
{
    auto map = std::make_unique<RcLayerMap>();
    map->name = name;
    if (map->name.equalsNoCase(BcKeywords::kLightmap))
        map->kind = RcLayerMap::kLightmap;
    // Target names map to consecutive kinds: a match with entry 2 of the table gives kTarget0 + 2.
    for (int32_t i = 0; i < 8; ++i)
        if (map->name.equalsNoCase(BcKeywords::kTargetMap[i]))
            map->kind = RcLayerMap::kTarget0 + i;
    if (map->kind == RcLayerMap::kTexture)
    {
        // The mipmap choice is made at load time, so "nomipmaps" affects only the maps on later
        // lines of the block. A failed load returns before the push, and the map list stays as it
        // was.
        map->texture = GsGraphics::instance()->loadLayerTexture(map->name, noMipmaps ? 1 : 4);
        if (!map->texture)
            return 0;
    }
    maps.push_back(std::move(map));
    currentMap = 0;
    return 1;
}

void RcShaderLayer::clearMaps()
{
    // Lightmap and target entries never loaded a texture through this layer, so they have nothing
    // to release.
    for (std::unique_ptr<RcLayerMap>& map : maps)
        if (map->kind == RcLayerMap::kTexture && map->texture)
            GsGraphics::instance()->releaseLayerTexture(map->texture);
    maps.clear();
}

void RcShaderLayer::addModifier(int32_t kind, std::unique_ptr<BcEvaluator> evaluator)
{
    modifiers.push_back({kind, std::move(evaluator)});
    // The test goes by the order of the kind constants: those up to and including kScrollV mark
    // the texture matrix as animated. A new kind has to be numbered on the right side of kScrollV.
    if (kind <= RcLayerModifier::kScrollV)
        matrixAnimated |= 1;
}

// `index` is the position of the last token the caller has used; the waveform follows it.
// "scrollu" passes 0, while "rgbgen red" passes 1. On failure the error is already recorded, so
// callers just return false.
std::unique_ptr<BcEvaluator> RcShaderLayer::newEvaluator(BcTokeniser& tokeniser, uint32_t index)
{
    auto evaluator = std::make_unique<BcEvaluator>();
    if (evaluator->parse(tokeniser, index))
        return evaluator;
    tokeniser.setError("a waveform that does not parse");
    return nullptr;
}

// ---- The layer block

bool RcShaderLayer::parseBlock(BcTokeniser& tokeniser)
{
    if (tokeniser.atEnd())
        return true;
    if (tokeniser.tokenCount() != 1 || tokeniser.token(0) != "{")
        return fail(tokeniser, "a layer block starts with a line holding \"{\" alone");
    tokeniser.nextLine();
    if (!parseBody(tokeniser))
        return false;
    // Settled only after the whole block is read, since a "blendfunc" on any line may still turn
    // depth writing off. A layer with neither word writes depth.
    if (depthWrite == kDepthWriteUndecided)
        depthWrite = kDepthWriteOn;
    return true;
}

bool RcShaderLayer::parseBody(BcTokeniser& tokeniser)
{
    while (!tokeniser.atEnd())
    {
        if (tokeniser.token(0) == "}")
        {
            if (tokeniser.tokenCount() != 1)
                return fail(tokeniser, "text after the \"}\" that ends a layer");
            // Steps past the brace, so the caller goes on with the first line after the layer.
            tokeniser.nextLine();
            return true;
        }
        if (!parseWord(tokeniser))
            return false;
        tokeniser.nextLine();
    }
    return fail(tokeniser, "the file ends inside a layer block");
}

// Each word reads its line; the body advances past it. "animmap" reads its frame lines and
// stops on the closing "}", which the body then steps over.
bool RcShaderLayer::parseWord(BcTokeniser& tokeniser)
{
    const BcString word = tokeniser.token(0);
    // The count includes the word itself: "texorigin 0.5 0.5" has three tokens.
    const uint32_t count = tokeniser.tokenCount();
    if (isWord(word, BcKeywords::kMap))
        return parseMap(tokeniser);
    if (isWord(word, BcKeywords::kAnimMap))
        return parseAnimMap(tokeniser);
    if (isWord(word, BcKeywords::kNoMipmaps))
    {
        noMipmaps = 1;
        return count == 1 || fail(tokeniser, "\"nomipmaps\" takes no value");
    }
    if (isWord(word, BcKeywords::kClamp))
        return parseClamp(tokeniser);
    if (isWord(word, BcKeywords::kTexOrigin))
    {
        if (count != 3)
            return fail(tokeniser, "\"texorigin\" takes u and v");
        texOrigin = {static_cast<float>(tokeniser.token(1).toFloat()),
                     static_cast<float>(tokeniser.token(2).toFloat())};
        return true;
    }
    if (isWord(word, BcKeywords::kPrelit))
    {
        prelit = 1;
        return true;
    }
    if (isWord(word, BcKeywords::kRgbGen))
        return parseRgbGen(tokeniser);
    if (isWord(word, BcKeywords::kScrollU))
        return parseModifier(tokeniser, RcLayerModifier::kScrollU);
    if (isWord(word, BcKeywords::kScrollV))
        return parseModifier(tokeniser, RcLayerModifier::kScrollV);
    if (isWord(word, BcKeywords::kRotate))
        return parseModifier(tokeniser, RcLayerModifier::kRotate);
    if (isWord(word, BcKeywords::kScaleU))
        return parseModifier(tokeniser, RcLayerModifier::kScaleU);
    if (isWord(word, BcKeywords::kScaleV))
        return parseModifier(tokeniser, RcLayerModifier::kScaleV);
    if (isWord(word, BcKeywords::kTurb))
        return parseTurb(tokeniser);
    if (isWord(word, BcKeywords::kBlendFunc))
        return parseBlendFunc(tokeniser);
    if (isWord(word, BcKeywords::kDepthWrite))
        return parseDepthWrite(tokeniser);
    if (isWord(word, BcKeywords::kDepthFunc))
        return parseCompare(tokeniser, true);
    if (isWord(word, BcKeywords::kAlphaFunc))
        return parseCompare(tokeniser, false);
    if (isWord(word, BcKeywords::kTcGen))
        return parseTcGen(tokeniser);
    if (isWord(word, BcKeywords::kTcWibble))
        return parseWibble(tokeniser, true, true);
    if (isWord(word, BcKeywords::kTcUWibble))
        return parseWibble(tokeniser, true, false);
    if (isWord(word, BcKeywords::kTcVWibble))
        return parseWibble(tokeniser, false, true);
    if (isWord(word, BcKeywords::kLight))
        return parseLight(tokeniser);
    if (isWord(word, BcKeywords::kRender))
        return parseRender(tokeniser);
    return fail(tokeniser, "not a layer word");
}

bool RcShaderLayer::parseMap(BcTokeniser& tokeniser)
{
    if (tokeniser.tokenCount() != 2)
        return fail(tokeniser, "\"map\" takes one image");
    // A later "map" or "animmap" replaces the maps of an earlier one. The old textures are
    // released before the new load, so a failed load leaves the layer without maps.
    clearMaps();
    return addMap(tokeniser.token(1).c_str()) || fail(tokeniser, "the map does not load");
}

bool RcShaderLayer::parseAnimMap(BcTokeniser& tokeniser)
{
    if (tokeniser.tokenCount() < 2)
        return fail(tokeniser, "\"animmap\" takes a frame rate");
    clearMaps();
    animFrequency = static_cast<float>(tokeniser.token(1).toFloat());
    tokeniser.nextLine();
    if (tokeniser.atEnd() || tokeniser.token(0) != "{")
        return fail(tokeniser, "the frames of \"animmap\" start with \"{\"");
    for (tokeniser.nextLine(); !tokeniser.atEnd(); tokeniser.nextLine())
    {
        // One frame per line, taken from its first token; the order of the lines is the order of
        // the maps.
        const BcString frame = tokeniser.token(0);
        if (frame == "}")
            return true;
        if (!addMap(frame.c_str()))
            return fail(tokeniser, "an \"animmap\" frame does not load");
    }
    return fail(tokeniser, "the file ends inside the frames of \"animmap\"");
}

bool RcShaderLayer::parseClamp(BcTokeniser& tokeniser)
{
    const uint32_t count = tokeniser.tokenCount();
    if (count > 2)
        return fail(tokeniser, "\"clamp\" takes at most one value");
    // The axis flags add up over several lines: "clamp u" followed by "clamp v" has the same
    // effect as "clamp" alone.
    if (count == 1)
    {
        clampU = 1;
        clampV = 1;
        return true;
    }
    const BcString axis = tokeniser.token(1);
    if (axis.compareNoCase("u") == 0)
        clampU = 1;
    else if (axis.compareNoCase("v") == 0)
        clampV = 1;
    return true;
}

bool RcShaderLayer::parseRgbGen(BcTokeniser& tokeniser)
{
    static const char* const kChannels[] = {"red", "green", "blue", "alpha"};
    if (tokeniser.tokenCount() < 2)
        return fail(tokeniser, "\"rgbgen\" needs a value");
    const BcString value = tokeniser.token(1);
    if (value.compareNoCase("identity") == 0)
    {
        rgbGenIdentity = 1;
        return true;
    }
    for (int32_t channel = 0; channel < 4; ++channel)
    {
        if (value.compareNoCase(kChannels[channel]) != 0)
            continue;
        std::unique_ptr<BcEvaluator> evaluator = newEvaluator(tokeniser, 1);
        if (!evaluator)
            return false;
        // The channel names are in the order of the modifier kinds that start at kRed, so "blue",
        // at position 2, becomes kRed + 2.
        addModifier(RcLayerModifier::kRed + channel, std::move(evaluator));
        return true;
    }
    return fail(tokeniser, "not a value of \"rgbgen\"");
}

// Serves the words that differ only in their modifier kind. Each line appends a modifier, so
// repeating a word adds a second one and does not replace the first.
bool RcShaderLayer::parseModifier(BcTokeniser& tokeniser, int32_t kind)
{
    if (tokeniser.tokenCount() < 2)
        return fail(tokeniser, "the word needs a waveform");
    std::unique_ptr<BcEvaluator> evaluator = newEvaluator(tokeniser, 0);
    if (!evaluator)
        return false;
    addModifier(kind, std::move(evaluator));
    return true;
}

bool RcShaderLayer::parseTurb(BcTokeniser& tokeniser)
{
    if (tokeniser.tokenCount() < 2)
        return fail(tokeniser, "\"turb\" needs a waveform");
    // The same tokens are parsed twice because each modifier owns its evaluator and the two differ
    // in phase. With frequency 2 and phase 0.1, a quarter period is 0.25 / 2 = 0.125, so the
    // second gets phase 0.225.
    std::unique_ptr<BcEvaluator> first = newEvaluator(tokeniser, 0);
    std::unique_ptr<BcEvaluator> second = first ? newEvaluator(tokeniser, 0) : nullptr;
    if (!second)
        return false;
    // The v scaling runs a quarter period behind the u scaling. A frequency of 0 has no
    // period: both then keep the written phase.
    if (first->frequency() != 0.0f)
        second->setPhase(first->phase() + 0.25f / first->frequency());
    addModifier(RcLayerModifier::kScaleU, std::move(first));
    addModifier(RcLayerModifier::kScaleV, std::move(second));
    return true;
}

bool RcShaderLayer::parseBlendFunc(BcTokeniser& tokeniser)
{
    const uint32_t count = tokeniser.tokenCount();
    if (count < 2 || count > 3)
        return fail(tokeniser, "\"blendfunc\" takes a mode or two factors");
    // Cleared first, because an earlier "subtract" may have set it and the other modes rely on 0.
    blendOperation = 0;
    const BcString first = tokeniser.token(1);
    if (count == 2)
    {
        if (first.compareNoCase("add") == 0)
            sourceFactor = 1, destinationFactor = 1;
        else if (first.compareNoCase("filter") == 0)
            sourceFactor = 0, destinationFactor = 2;
        else if (first.compareNoCase("blend") == 0)
            sourceFactor = 4, destinationFactor = 5;
        else if (first.compareNoCase("subtract") == 0)
            sourceFactor = 1, destinationFactor = 1, blendOperation = 1;
        else
            return fail(tokeniser, "not a mode of \"blendfunc\"");
    }
    else
    {
        // Both names are looked up before either is stored, so an unknown factor leaves the old
        // pair intact. "src_alpha inv_src_alpha" gives 4 and 5, the same pair as the mode "blend";
        // "one zero" gives 1 and 0, the one pair that does not count as blending below.
        const int32_t source = blendFactorFromName(first);
        const int32_t destination = blendFactorFromName(tokeniser.token(2));
        if (source < 0 || destination < 0)
            return fail(tokeniser, "not a blend factor");
        sourceFactor = source;
        destinationFactor = destination;
    }
    // A pass that blends does not write depth unless told to.
    if (depthWrite == kDepthWriteUndecided && !(sourceFactor == 1 && destinationFactor == 0))
        depthWrite = kDepthWriteOff;
    return true;
}

bool RcShaderLayer::parseDepthWrite(BcTokeniser& tokeniser)
{
    const uint32_t count = tokeniser.tokenCount();
    if (count > 2)
        return fail(tokeniser, "\"depthwrite\" takes at most one value");
    // Either result replaces the undecided state, so an explicit "depthwrite" wins over the
    // default of "blendfunc" whichever line comes first.
    depthWrite = count == 1 || tokeniser.token(1).equalsNoCase(BcKeywords::kTrue)
                     ? kDepthWriteOn
                     : kDepthWriteOff;
    return true;
}

// Reads both "depthfunc" and "alphafunc"; `depth` picks the tables.
bool RcShaderLayer::parseCompare(BcTokeniser& tokeniser, bool depth)
{
    static const char* const kDepthWords[] = {"never",   "less",   "equal", "lequal",
                                              "greater", "gequal", "always"};
    // Runs parallel to the words above, and the numbers are not the positions: "gequal" is entry 5
    // but stores 6.
    static const int32_t kDepthValues[] = {0, 1, 2, 3, 4, 6, 7};
    static const char* const kAlphaWords[] = {"gt0", "lt128", "ge128"};
    static const int32_t kAlphaValues[] = {kCompareGreater, kCompareLess, kCompareGreaterEqual};
    static const int32_t kAlphaReferences[] = {0, 128, 128};
    if (tokeniser.tokenCount() != 2)
        return fail(tokeniser, "the test takes one value");
    const BcString value = tokeniser.token(1);
    const int32_t choices = depth ? 7 : 3;
    for (int32_t i = 0; i < choices; ++i)
    {
        if (value.compareNoCase(depth ? kDepthWords[i] : kAlphaWords[i]) != 0)
            continue;
        if (depth)
            depthFunction = kDepthValues[i];
        else
        {
            // One alpha word sets two fields: "lt128" stores kCompareLess with reference 128,
            // "gt0" stores kCompareGreater with reference 0.
            alphaFunction = kAlphaValues[i];
            alphaReference = kAlphaReferences[i];
        }
        return true;
    }
    return fail(tokeniser, "not a value of the test");
}

bool RcShaderLayer::parseTcGen(BcTokeniser& tokeniser)
{
    const uint32_t count = tokeniser.tokenCount();
    if (count < 2)
        return fail(tokeniser, "\"tcgen\" needs a kind");
    const BcString kind = tokeniser.token(1);
    if (kind.compareNoCase("environment") == 0 || kind.compareNoCase("env") == 0)
        tcGen = kTcGenEnvironment;
    else if (kind.compareNoCase("chrome") == 0)
        tcGen = kTcGenChrome;
    else if (kind.compareNoCase("cameraspace") == 0)
        tcGen = kTcGenCameraSpace;
    else if (kind.compareNoCase("axismap") == 0)
    {
        if (count < 5)
            return fail(tokeniser, "\"axismap\" takes an axis and two scales");
        if (count == 5)
        {
            // The named axis is the one left out: "axismap x 2 3" takes u from axis 1 and v from
            // axis 2, with scales 2 and 3.
            const BcString axis = tokeniser.token(2);
            if (axis.compareNoCase("x") == 0)
                axisU = 1, axisV = 2;
            else if (axis.compareNoCase("y") == 0)
                axisU = 0, axisV = 2;
            else if (axis.compareNoCase("z") == 0)
                axisU = 0, axisV = 1;
            else
                return fail(tokeniser, "not an axis");
        }
        axisScaleU = static_cast<float>(tokeniser.token(3).toFloat());
        axisScaleV = static_cast<float>(tokeniser.token(4).toFloat());
        tcGen = kTcGenAxisMap;
    }
    else
        return fail(tokeniser, "not a kind of \"tcgen\"");
    generatesTexCoords = 1;
    return true;
}

bool RcShaderLayer::parseWibble(BcTokeniser& tokeniser, bool u, bool v)
{
    if (tokeniser.tokenCount() < 3)
        return fail(tokeniser, "the wibble takes a frequency and a waveform");
    const float frequency = static_cast<float>(tokeniser.token(1).toFloat());
    // With "tcwibble" the same waveform is parsed into two evaluators, since each direction owns
    // its own. Token 1 is the frequency, so the waveform starts after it.
    std::unique_ptr<BcEvaluator> forU = u ? newEvaluator(tokeniser, 1) : nullptr;
    std::unique_ptr<BcEvaluator> forV = v ? newEvaluator(tokeniser, 1) : nullptr;
    // Checked before anything is stored: a waveform that fails leaves earlier wibble settings
    // untouched.
    if ((u && !forU) || (v && !forV))
        return false;
    if (u)
    {
        wibbleFrequencyU = frequency;
        wibbleU = std::move(forU);
    }
    if (v)
    {
        wibbleFrequencyV = frequency;
        wibbleV = std::move(forV);
    }
    // A wibble alone is enough to set this flag; no "tcgen" line is needed.
    generatesTexCoords = 1;
    return true;
}

bool RcShaderLayer::parseLight(BcTokeniser& tokeniser)
{
    if (tokeniser.tokenCount() != 2)
        return fail(tokeniser, "\"light\" takes one value");
    const BcString value = tokeniser.token(1);
    if (value.equalsNoCase(BcKeywords::kEnable))
        lighting = 1;
    else if (value.equalsNoCase(BcKeywords::kDisable))
        lighting = 0;
    return true;
}

bool RcShaderLayer::parseRender(BcTokeniser& tokeniser)
{
    if (tokeniser.tokenCount() != 2)
        return fail(tokeniser, "\"Render\" takes one value");
    // Visibility lives in the layer state, not in the layer. Without a state the line is accepted
    // and has no effect; with one, every value that is not a false word makes the layer visible.
    if (m_ownState)
        m_ownState->visible = isFalseWord(tokeniser.token(1)) ? 0 : 1;
    return true;
}
