#pragma once

#include "base/BcMatrix3.h"
#include "base/BcObject.h"
#include "base/BcVector2.h"
#include "render/RcColour.h"
#include "render/RcLayerMap.h"
#include "render/RcLayerModifier.h"

#include <cstdint>
#include <memory>
#include <vector>

class BcTokeniser;
struct RcLayerState;

// One texture pass of a shader: its map or animated maps, blending, depth and alpha tests,
// texture addressing, generated and animated texture coordinates and its colour. Read from
// a layer block of a ".shader" script; the per-frame update turns the animation settings
// into the current map, colours and texture matrix. The renderer reads the fields directly.
class RcShaderLayer : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(RcShaderLayer)

public:
    enum DepthWrite : int32_t
    {
        kDepthWriteUndecided = 0,
        kDepthWriteOn = 1,
        kDepthWriteOff = 2,
    };
    // Depth and alpha comparison numbers.
    enum Compare : int32_t
    {
        kCompareNever = 0,
        kCompareLess = 1,
        kCompareEqual = 2,
        kCompareLessEqual = 3,
        kCompareGreater = 4,
        kCompareGreaterEqual = 6,
        kCompareAlways = 7,
    };
    enum TcGen : int32_t
    {
        kTcGenNone = 0,
        kTcGenAxisMap = 1,
        kTcGenEnvironment = 2,
        kTcGenChrome = 3,
        kTcGenCameraSpace = 4,
    };

    RcShaderLayer();
    // Gives back the textures and deletes the evaluators.
    virtual ~RcShaderLayer();
    RcShaderLayer(const RcShaderLayer&) = delete;
    RcShaderLayer& operator=(const RcShaderLayer&) = delete;

    // Blend factor number of a word ("zero" 0 ... "inv_dst_color" 9, any case); -1 for others.
    static int32_t blendFactorFromName(const BcString& word);

    // Reads the layer block from the current line: "{", layer words, "}". At the end of the
    // file the layer is accepted empty. False at the first failure, recorded on the
    // tokeniser with its line.
    bool parseBlock(BcTokeniser& tokeniser);

    // Appends a map: "$lightmap", "$target0" to "$target7" (any case) keep no texture; any
    // other name takes a texture through the graphics facade. 0 when there is none.
    int addMap(const char* name);
    // Gives back every texture and removes every map.
    void clearMaps();
    uint32_t mapCount() const { return static_cast<uint32_t>(maps.size()); }
    // Null past the end.
    const RcLayerMap* mapAt(uint32_t index) const
    {
        return index < maps.size() ? maps[index].get() : nullptr;
    }
    // The map drawn now; null when currentMap is past the end.
    const RcLayerMap* currentMapEntry() const
    {
        return currentMap >= 0 ? mapAt(static_cast<uint32_t>(currentMap)) : nullptr;
    }
    // Appends a modifier (the evaluator is owned); a texture-coordinate kind marks the
    // matrix as animated.
    void addModifier(int32_t kind, std::unique_ptr<BcEvaluator> evaluator);
    uint32_t modifierCount() const { return static_cast<uint32_t>(modifiers.size()); }
    const RcLayerModifier& modifierAt(uint32_t index) const { return modifiers[index]; }

    // Animation frame, colours, texture matrix and fade at `time` (seconds) for the state
    // (null: the layer's own).
    void update(float time, RcLayerState* state);

    RcLayerState* ownState() const { return m_ownState; }
    void setOwnState(RcLayerState* state) { m_ownState = state; }

    int32_t matrixAnimated = 0;
    int32_t currentMap = 0;
    std::vector<std::unique_ptr<RcLayerMap>> maps;
    float animFrequency = 0.0f; // frames per second of an animated map
    int32_t noMipmaps = 0;
    BcMatrix3 textureMatrix;    // applied to (u, v, 1) as a row vector
    std::vector<RcLayerModifier> modifiers;
    int32_t clampU = 0;
    int32_t clampV = 0;
    int32_t prelit = 0;
    int32_t rgbGenIdentity = 0;
    BcVector2 texOrigin = {0.5f, 0.5f};
    RcColour colourMultiply = {1.0f, 1.0f, 1.0f, 1.0f};
    RcColour colourAdd = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t depthFunction = kCompareLessEqual;
    int32_t depthWrite = kDepthWriteUndecided;
    int32_t alphaFunction = kCompareAlways; // always: no alpha test
    int32_t alphaReference = 0;
    int32_t blendOperation = 0; // 0 add, 1 subtract
    int32_t sourceFactor = 1;
    int32_t destinationFactor = 0;
    int32_t tcGen = kTcGenNone;
    int32_t axisU = 0; // vertex components (0 x, 1 y, 2 z) that become u and v
    int32_t axisV = 0;
    float axisScaleU = 1.0f;
    float axisScaleV = 1.0f;
    std::unique_ptr<BcEvaluator> wibbleU;
    std::unique_ptr<BcEvaluator> wibbleV;
    float wibbleFrequencyU = 10.0f;
    float wibbleFrequencyV = 10.0f;
    int32_t generatesTexCoords = 0;
    int32_t lighting = 1;

private:
    bool parseBody(BcTokeniser& tokeniser);
    bool parseWord(BcTokeniser& tokeniser);
    bool parseMap(BcTokeniser& tokeniser);
    bool parseAnimMap(BcTokeniser& tokeniser);
    bool parseClamp(BcTokeniser& tokeniser);
    bool parseRgbGen(BcTokeniser& tokeniser);
    bool parseModifier(BcTokeniser& tokeniser, int32_t kind);
    bool parseTurb(BcTokeniser& tokeniser);
    bool parseBlendFunc(BcTokeniser& tokeniser);
    bool parseDepthWrite(BcTokeniser& tokeniser);
    bool parseCompare(BcTokeniser& tokeniser, bool depth);
    bool parseTcGen(BcTokeniser& tokeniser);
    bool parseWibble(BcTokeniser& tokeniser, bool u, bool v);
    bool parseLight(BcTokeniser& tokeniser);
    bool parseRender(BcTokeniser& tokeniser);
    // A new evaluator read after token `index`; null (and the error recorded) when the
    // waveform does not parse.
    static std::unique_ptr<BcEvaluator> newEvaluator(BcTokeniser& tokeniser, uint32_t index);

    void startTextureMatrix();
    void applyModifiers(float time);
    // Advances the state's fade; true with the alpha factor of this update in `value`.
    static bool advanceFade(float time, RcLayerState& state, float& value);
    void applyAlpha(float value);
    void finishTextureMatrix();

    RcLayerState* m_ownState = nullptr;
};
