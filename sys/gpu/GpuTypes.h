#pragma once

#include <cstdint>

// Values of the software graphics device. Every enumerator carries the number the engine
// stores, logs or compares (formats, states, flags, error codes), so that engine code and its
// messages keep their meaning. Colours are packed 0xAARRGGBB; matrices are row-vector
// matrices (a point is a row vector, the translation sits in the fourth row).

namespace sys
{

// Results: 0 for success, negative for failure.
constexpr int kGpuOk = 0;
constexpr int kGpuInvalidCall = static_cast<int>(0x8876086Cu);
constexpr int kGpuDeviceLost = static_cast<int>(0x88760868u);
constexpr int kGpuDeviceNotReset = static_cast<int>(0x88760869u);
constexpr int kGpuNotAvailable = static_cast<int>(0x8876086Au);
constexpr int kGpuOutOfVideoMemory = static_cast<int>(0x8876017Cu);
constexpr int kGpuOutOfMemory = static_cast<int>(0x8007000Eu);
constexpr int kGpuFail = static_cast<int>(0x80004005u);

// The largest width or height of any surface, texture or back buffer.
constexpr int kGpuMaxDimension = 8192;

enum class Format : uint32_t
{
    unknown = 0,
    r8g8b8 = 20,
    a8r8g8b8 = 21,
    x8r8g8b8 = 22,
    r5g6b5 = 23,
    d24s8 = 75,
    vertexData = 100,
    index16 = 101,
};

enum class Pool : uint32_t
{
    defaultPool = 0,
    managed = 1,
    systemMemory = 2,
    scratch = 3,
};

// Usage flags (or-ed).
constexpr uint32_t kUsageRenderTarget = 0x1;
constexpr uint32_t kUsageDepthStencil = 0x2;
constexpr uint32_t kUsageWriteOnly = 0x8;
constexpr uint32_t kUsageSoftwareProcessing = 0x10;
constexpr uint32_t kUsageDynamic = 0x200;

// Lock flags (or-ed).
constexpr uint32_t kLockReadOnly = 0x10;
constexpr uint32_t kLockNoSysLock = 0x800;
constexpr uint32_t kLockNoOverwrite = 0x1000;
constexpr uint32_t kLockDiscard = 0x2000;

// Clear flags (or-ed).
constexpr uint32_t kClearTarget = 0x1;
constexpr uint32_t kClearZBuffer = 0x2;
constexpr uint32_t kClearStencil = 0x4;

// Device creation flags.
constexpr uint32_t kCreateSoftwareVertexProcessing = 0x20;
constexpr uint32_t kCreateHardwareVertexProcessing = 0x40;

// Flexible vertex format bits.
constexpr uint32_t kFvfXyz = 0x002;
constexpr uint32_t kFvfXyzB4 = 0x00C;
constexpr uint32_t kFvfNormal = 0x010;
constexpr uint32_t kFvfDiffuse = 0x040;
constexpr uint32_t kFvfSpecular = 0x080;
constexpr uint32_t kFvfTex1 = 0x100;
constexpr uint32_t kFvfTex2 = 0x200;
// The engine's 64-byte vertex and the 24-byte position, colour and uv vertex.
constexpr uint32_t kFvfEngineVertex =
    kFvfXyzB4 | kFvfNormal | kFvfDiffuse | kFvfSpecular | kFvfTex2;         // 0x2DC
constexpr uint32_t kFvfPositionColourUv = kFvfXyz | kFvfDiffuse | kFvfTex1; // 0x142

enum class PrimitiveType : uint32_t
{
    pointList = 1,
    lineList = 2,
    lineStrip = 3,
    triangleList = 4,
    triangleStrip = 5,
    triangleFan = 6,
};

enum class SwapEffect : uint32_t
{
    discard = 1,
    flip = 2,
    copy = 3,
};

enum class TransformType : uint32_t
{
    view = 2,
    projection = 3,
    world = 256,
};

enum class RenderState : uint32_t
{
    zEnable = 7,
    fillMode = 8,
    shadeMode = 9,
    zWriteEnable = 14,
    alphaTestEnable = 15,
    lastPixel = 16,
    srcBlend = 19,
    destBlend = 20,
    cullMode = 22,
    zFunc = 23,
    alphaRef = 24,
    alphaFunc = 25,
    ditherEnable = 26,
    alphaBlendEnable = 27,
    fogEnable = 28,
    specularEnable = 29,
    fogColor = 34,
    fogTableMode = 35,
    fogStart = 36,
    fogEnd = 37,
    fogDensity = 38,
    rangeFogEnable = 48,
    stencilEnable = 52,
    textureFactor = 60,
    clipping = 136,
    lighting = 137,
    ambient = 139,
    fogVertexMode = 140,
    colorVertex = 141,
    localViewer = 142,
    normalizeNormals = 143,
    diffuseMaterialSource = 145,
    specularMaterialSource = 146,
    ambientMaterialSource = 147,
    emissiveMaterialSource = 148,
    vertexBlend = 151,
    colorWriteEnable = 168,
    blendOp = 171,
};
constexpr uint32_t kRenderStateCount = 256;

enum class TextureStageState : uint32_t
{
    colorOp = 1,
    colorArg1 = 2,
    colorArg2 = 3,
    alphaOp = 4,
    alphaArg1 = 5,
    alphaArg2 = 6,
    texCoordIndex = 11,
    textureTransformFlags = 24,
};
constexpr uint32_t kTextureStageStateCount = 33;
// Stages whose states the device keeps (the engine sets stages 0 to 2).
constexpr uint32_t kTextureStageCount = 3;

enum class SamplerState : uint32_t
{
    addressU = 1,
    addressV = 2,
    addressW = 3,
    borderColor = 4,
    magFilter = 5,
    minFilter = 6,
    mipFilter = 7,
    mipMapLodBias = 8,
    maxMipLevel = 9,
    maxAnisotropy = 10,
};
constexpr uint32_t kSamplerStateCount = 14;
constexpr uint32_t kSamplerCount = 3;

// Values of the states above.
enum class Cull : uint32_t
{
    none = 1,
    clockwise = 2,
    counterClockwise = 3,
};

enum class Compare : uint32_t
{
    never = 1,
    less = 2,
    equal = 3,
    lessEqual = 4,
    greater = 5,
    notEqual = 6,
    greaterEqual = 7,
    always = 8,
};

enum class Blend : uint32_t
{
    zero = 1,
    one = 2,
    srcColor = 3,
    invSrcColor = 4,
    srcAlpha = 5,
    invSrcAlpha = 6,
    destAlpha = 7,
    invDestAlpha = 8,
    destColor = 9,
    invDestColor = 10,
    srcAlphaSat = 11,
};

enum class BlendOp : uint32_t
{
    add = 1,
    subtract = 2,
    revSubtract = 3,
    min = 4,
    max = 5,
};

enum class FogMode : uint32_t
{
    none = 0,
    exp = 1,
    exp2 = 2,
    linear = 3,
};

enum class TextureOp : uint32_t
{
    disable = 1,
    selectArg1 = 2,
    selectArg2 = 3,
    modulate = 4,
    modulate2x = 5,
    modulate4x = 6,
    add = 7,
};

// Texture-stage arguments; the low bits select, the flags modify.
constexpr uint32_t kTaDiffuse = 0;
constexpr uint32_t kTaCurrent = 1;
constexpr uint32_t kTaTexture = 2;
constexpr uint32_t kTaTFactor = 3;
constexpr uint32_t kTaSelectMask = 0xF;
constexpr uint32_t kTaComplement = 0x10;
constexpr uint32_t kTaAlphaReplicate = 0x20;

enum class TextureAddress : uint32_t
{
    wrap = 1,
    mirror = 2,
    clamp = 3,
    border = 4,
};

enum class TextureFilter : uint32_t
{
    none = 0,
    point = 1,
    linear = 2,
};

// Vertex declaration element types and usages.
enum class DeclType : uint8_t
{
    float1 = 0,
    float2 = 1,
    float3 = 2,
    float4 = 3,
    colour = 4,
    ubyte4 = 5,
    unused = 17,
};

enum class DeclUsage : uint8_t
{
    position = 0,
    blendWeight = 1,
    blendIndices = 2,
    normal = 3,
    texCoord = 5,
    colour = 10,
};

struct VertexElement
{
    uint16_t stream; // 0xFF ends the list
    uint16_t offset;
    DeclType type;
    uint8_t method;
    DeclUsage usage;
    uint8_t usageIndex;
};
constexpr VertexElement kDeclEnd = {0xFF, 0, DeclType::unused, 0, DeclUsage::position, 0};

struct Viewport
{
    uint32_t x, y, width, height; // pixels
    float minZ, maxZ;
};

struct Rect
{
    int32_t left, top, right, bottom; // right and bottom exclusive
};

struct LockedRect
{
    int32_t pitch; // bytes from one row to the next
    void* bits;
};

struct DisplayMode
{
    uint32_t width, height, refreshRate;
    Format format;
};

// Presentation intervals: the default shows at most one frame per display refresh, like
// interval one; immediate shows every frame at once.
constexpr uint32_t kPresentIntervalDefault = 0;
constexpr uint32_t kPresentIntervalOne = 1;
constexpr uint32_t kPresentIntervalImmediate = 0x80000000u;

class GpuPresenter;

// What a device presents and how; the window is a presenter (null: frames are kept nowhere).
struct PresentParameters
{
    uint32_t backBufferWidth, backBufferHeight;
    Format backBufferFormat;
    uint32_t backBufferCount;
    uint32_t multiSampleType;
    SwapEffect swapEffect;
    GpuPresenter* presenter;
    int32_t windowed;
    int32_t enableAutoDepthStencil;
    Format autoDepthStencilFormat;
    uint32_t flags, fullScreenRefreshRate, presentationInterval;
};

struct DeviceCaps
{
    uint32_t vertexShaderVersion; // 0xFFFE0101 for vs_1_1
    uint32_t maxTextureWidth, maxTextureHeight;
    uint32_t maxSimultaneousTextures;
};

struct Matrix4
{
    float m[4][4];
};

// The engine's 64-byte vertex as the device reads it.
struct EngineVertex
{
    float x, y, z;
    float weights[4];
    float nx, ny, nz;
    uint32_t colour;
    uint8_t indices[4];
    float u0, v0;
    float u1, v1;
};
static_assert(sizeof(EngineVertex) == 64, "the engine vertex is 64 bytes");

// The 24-byte position, colour and uv vertex (kFvfPositionColourUv).
struct PositionColourUvVertex
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(PositionColourUvVertex) == 24, "the overlay vertex is 24 bytes");

} // namespace sys
