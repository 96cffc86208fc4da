// The renderer's passes outside the sorted shader queues: shadow maps, lens flares, debug
// lines and the shadow-buffer overlay.
#include "base/BcLog.h"
#include "models/GsBone.h"
#include "models/GsSkeleton.h"
#include "render/RcDevice.h"
#include "render/RcDeviceCalls.h"
#include "render/RcIndexBuffer.h"
#include "render/RcLayerMap.h"
#include "render/RcRenderer.h"
#include "render/RcShader.h"
#include "render/RcShaderLayer.h"
#include "render/RcShaderManager.h"
#include "render/RcSkinnedModel.h"
#include "render/RcStateCache.h"
#include "render/RcTexture.h"
#include "render/RcVertexBuffer.h"
#include "render/RcVertexRange.h"
#include "render/RcView.h"
#include "scene/GsBitmap.h"
#include "scene/GsFlareSprite.h"
#include "sys/gpu/GpuDevice.h"

#include <algorithm>
#include <cmath>

using sys::RenderState;
using sys::TextureStageState;

namespace
{

// Stride of the shadow stream, the flare vertices and the debug lines. The overlay has its own
// vertex type and passes that type's size instead.
constexpr uint32_t kStride = sizeof(RcVertex);

sys::GpuDevice* gpu()
{
    return RcDevice::instance()->device();
}

// The state setters take plain integers, and a scoped enum does not convert to one by itself.
uint32_t value(sys::Compare compare)
{
    return static_cast<uint32_t>(compare);
}

uint32_t value(sys::TextureOp op)
{
    return static_cast<uint32_t>(op);
}

// The states every pass outside the queues starts from: no blending, no depth writes, every
// pixel passes.
void setPassStates()
{
    RcStateCache* cache = RcStateCache::instance();
    // Only the alpha operation of stage 0 is set here. A pass that depends on the colour operation
    // must set it itself, as the overlay does.
    cache->setTextureStageState(0, TextureStageState::alphaOp, value(sys::TextureOp::disable));
    const uint32_t wrap = static_cast<uint32_t>(sys::TextureAddress::wrap);
    cache->setSamplerState(0, sys::SamplerState::addressU, wrap);
    cache->setSamplerState(0, sys::SamplerState::addressV, wrap);
    cache->setRenderState(RenderState::alphaBlendEnable, 0);
    cache->setRenderState(RenderState::zWriteEnable, 0);
    cache->setRenderState(RenderState::zFunc, value(sys::Compare::always));
    cache->setRenderState(RenderState::alphaTestEnable, 0);
    cache->setRenderState(RenderState::alphaFunc, value(sys::Compare::always));
    // A fogged layer drawn before must not fog what these passes show.
    cache->setRenderState(RenderState::fogEnable, 0);
}

RcVertex flareVertex(const BcVector3& position, uint32_t colour, float u0, float v0, float u1,
                     float v1)
{
    // Value initialisation zeroes the fields that are not assigned below. The second coordinates
    // carry corner offsets for the test box and the down-sampling draws, whose six vertices share
    // one position.
    RcVertex v{};
    v.position = position;
    v.colour = colour;
    v.texCoord0 = {u0, v0};
    v.texCoord1 = {u1, v1};
    return v;
}

// The two triangles of a full square, as corner signs.
constexpr float kSquare[6][2] = {{-1, -1}, {-1, 1}, {1, -1}, {-1, 1}, {1, 1}, {1, -1}};
// First texture coordinates of the flare quad and the down-sampling draws.
constexpr float kSquareUv[6][2] = {{0, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 1}, {1, 0}};

} // namespace

// ---- Shadow pass

void RcRenderer::setShadowCaster(int32_t map, const BcMatrix4& transform, RcSkinnedModel* model,
                                 GsSkeleton* skeleton, uint32_t extent)
{
    // Maps count from 1, so 0 is refused. A null model is dropped here because renderShadows uses
    // the model without checking it again.
    if (map < 1 || map > kShadowMapCount || !model)
        return;
    RcShadowCaster caster;
    caster.model = model;
    caster.skeleton = skeleton;
    caster.extent = extent;
    caster.transform = transform;
    // Map k is kept in slot k - 1. The order of submission matters: the first caster of a map
    // becomes the origin for the others.
    m_shadowCasters[map - 1].push_back(caster);
}

// Draws the queued casters of map k into render target k and empties the queues, so casters have
// to be submitted again before the next call.
void RcRenderer::renderShadows()
{
    // With nothing queued the method returns before it touches any device state.
    bool any = false;
    for (const auto& list : m_shadowCasters)
        any = any || !list.empty();
    if (!any)
        return;
    if (!isEnabled() || !m_skinnedBuffer || !m_skinnedBuffer->vertexBuffer())
    {
        // The casters are dropped even though nothing is drawn; otherwise they would pile up for
        // as long as the renderer is disabled or has no skinned buffer.
        for (auto& list : m_shadowCasters)
            list.clear();
        return;
    }
    setPassStates();
    RcStateCache* cache = RcStateCache::instance();
    cache->setTexture(0, nullptr);
    cache->setRenderState(RenderState::fogEnable, 0);
    const int32_t effect = RcDevice::kShadow;
    // The six declarations are the same; one must be current on the frame's first draw.
    RcDeviceCalls::setDeclaration(effect);
    RcDeviceCalls::setEffectTechnique(effect, "VsShadow");
    // One vertex buffer serves all sections, so it is bound once; each draw finds its own vertices
    // through the base vertex.
    RcDeviceCalls::checkResult(gpu()->setStreamSource(0, m_skinnedBuffer->vertexBuffer(), 0, kStride),
                               "shadow stream");
    static const float kShadowNumbers[4] = {0.0f, 0.5f, 1.0f, 256.0f};
    RcDeviceCalls::setEffectFloats(effect, "g_fNumbers", kShadowNumbers, 4);

    // One fixed light for every map, looking at the origin, rolled so that its heading is
    // cancelled.
    BcMatrix4 light;
    light.setIdentity();
    // Only the direction matters for the angle: (100, 170, 100) has a length of about 221, so the
    // light stands near (1809, 3075, 1809).
    light.setTranslation(BcVector3(100.0f, 170.0f, 100.0f).normalised() * 4000.0f);
    light.lookAt({0.0f, 0.0f, 0.0f});
    // The inverse of the light's placement takes world positions into the light's space, as a view
    // matrix does for a camera.
    const BcMatrix4 lightView = light.inverse();
    const BcVector3 d = BcVector3(light[3].x, light[3].y, light[3].z).normalised();
    BcMatrix4 roll;
    roll.setIdentity();
    // For the position set above x and z are equal, so atan2 gives 45 degrees and the roll is -45
    // degrees about Z.
    roll.makeRotationZ(-std::atan2(d.x, d.z));
    static const float kShadowDiffuse[4] = {0.2f, 0.2f, 0.2f, 0.2f};

    for (int32_t k = 1; k <= kShadowMapCount; ++k)
    {
        std::vector<RcShadowCaster>& list = m_shadowCasters[k - 1];
        // An unused map is skipped before the clear, so its target keeps its earlier contents.
        if (list.empty())
            continue;
        RcDevice::instance()->setRenderTarget(k);
        RcDeviceCalls::checkResult(gpu()->clear(0, nullptr, sys::kClearTarget | sys::kClearZBuffer,
                                                0xFF000000u, 1.0f, 0),
                                   "shadow clear");
        BcVector3 root = {0.0f, 0.0f, 0.0f};
        for (size_t c = 0; c < list.size(); ++c)
        {
            RcShadowCaster& caster = list[c];
            BcMatrix4 projection;
            projection.setIdentity();
            // An extent of 0 becomes 1 to keep the divisions below finite.
            const float extent = caster.extent > 0 ? static_cast<float>(caster.extent) : 1.0f;
            // Orthographic scale: the extent spans the whole clip range of -1 to 1. With an extent
            // of 256, x = 128 maps to -1, since x is mirrored, and y = 128 maps to 1.
            projection[0].x = -2.0f / extent;
            projection[1].y = 2.0f / extent;
            // Depth is scaled independently of the extent: 4000 units along the light's axis, its
            // distance from the origin, come to 0.0625.
            projection[2].z = 2.0f / 128000.0f;
            // The casters of one map are placed relative to the first.
            BcMatrix4 world = caster.transform;
            const BcVector3 position = {world[3].x, world[3].y, world[3].z};
            // The first caster ends up at the origin, where the light looks. If it stands at (100,
            // 0, 40) and the second at (110, 0, 50), the second is drawn at (10, 0, 10).
            if (c == 0)
                root = position;
            world.setTranslation(position - root);
            BcMatrix4 localToScreen = world;
            // Vectors are rows, so the matrices apply from left to right. The roll comes last,
            // after the projection; x and y are scaled by the same amount, so it turns the picture
            // without distorting it.
            localToScreen = localToScreen.multiply(lightView);
            localToScreen = localToScreen.multiply(projection);
            localToScreen = localToScreen.multiply(roll);
            RcDeviceCalls::setEffectMatrix(effect, "g_m4LocalToScreen", localToScreen);

            for (const RcSkinnedModelPart& part : caster.model->sections().parts)
                for (const RcSkinnedModelSection& section : part.sections)
                {
                    // First and last are both inclusive, hence the + 1: vertices 10 to 19 are 10
                    // vertices. The triangle count works the same way.
                    const int32_t vertexCount =
                        static_cast<int32_t>(section.lastVertex) - section.firstVertex + 1;
                    const int32_t triangleCount =
                        static_cast<int32_t>(section.lastTriangle) - section.firstTriangle + 1;
                    // Empty ranges and sections without a vertex range or a valid index buffer are
                    // skipped, which also protects the pointers used in the draw.
                    if (vertexCount <= 0 || triangleCount <= 0 || !section.range ||
                        !section.indexBuffer || !section.indexBuffer->isValid())
                        continue;
                    // The same palette as the section's skinned draw, so that it casts the
                    // shape it shows.
                    float palette[RcSkinnedModelSection::kPaletteSize * 12];
                    skinningPalette(section, caster.skeleton, palette);
                    // The effect has one palette parameter, so it must be filled again for each
                    // section before that section's draw.
                    RcDeviceCalls::setEffectFloats(effect, "g_m4Skinning", palette,
                                                   RcSkinnedModelSection::kPaletteSize * 12);
                    RcDeviceCalls::setEffectFloats(effect, "g_v4GlobalDiffuse", kShadowDiffuse, 4);
                    RcDeviceCalls::checkResult(gpu()->setIndices(section.indexBuffer->indexBuffer()),
                                               "shadow indices");
                    RcDeviceCalls::beginEffect(effect);
                    // Indices count from the section's first vertex, so its place in the shared
                    // buffer is added as the base: a range starting at 1000 and a first vertex of
                    // 20 give 1020. A first triangle of 5 starts at index 15.
                    RcDeviceCalls::drawIndexedPrimitive(
                        sys::PrimitiveType::triangleList,
                        static_cast<int32_t>(section.range->first + section.firstVertex), 0,
                        static_cast<uint32_t>(vertexCount),
                        static_cast<uint32_t>(section.firstTriangle) * 3,
                        static_cast<uint32_t>(triangleCount));
                    RcDeviceCalls::endEffect(effect);
                    // Shadow draws go into the skinned totals, so these count more than the models
                    // seen on screen.
                    ++m_statistics.skinnedDraws;
                    m_statistics.skinnedTriangles += triangleCount;
                }
        }
        list.clear();
        RcDevice::instance()->endRenderTarget();
        // endRenderTarget brings back only the depth stencil: the scene must not be drawn
        // into the shadow map.
        RcDevice::instance()->restoreRenderTarget();
    }
}

// ---- Lens flares

void RcRenderer::submitFlareQuad(GsFlareSprite* sprite, const BcVector3 corners[4],
                                 const BcMatrix4& transform)
{
    // A full queue refuses further flares. The frame number is remembered so that the message
    // appears once in a frame, however many flares are dropped.
    if (m_flares.size() >= kFlareCapacity)
    {
        if (m_flareDropLogFrame != m_frameNumber)
        {
            m_flareDropLogFrame = m_frameNumber;
            logMessage("RcRenderer: more than %u lens flares this frame; the rest are dropped",
                       kFlareCapacity);
        }
        return;
    }
    RcFlareItem item;
    item.sprite = sprite;
    const uint32_t views =
        RcShaderManager::hasInstance() ? RcShaderManager::instance()->viewCount() : 0;
    // The flare belongs to the view added last: with three views the index is 2. Without views or
    // a manager it is -1, which renderLensFlares skips.
    item.viewIndex = static_cast<int32_t>(views) - 1;
    // Corners and transform are copied as they are now, but the sprite's colour, bitmap and
    // intensities are read when the flare is drawn, so the sprite must still exist then.
    std::copy(corners, corners + 4, item.corners);
    item.transform = transform;
    m_flares.push_back(item);
}

// Draws the occlusion test box in one colour. The caller chooses the target, the depth comparison
// and the matrix beforehand.
void RcRenderer::drawFlareQuad(const RcFlareItem& item, uint32_t colour)
{
    const float w = static_cast<float>(screenWidth());
    const float h = static_cast<float>(screenHeight());
    const BcVector3 position = {item.transform[3].x, item.transform[3].y, item.transform[3].z};
    RcVertex vertices[6];
    // The six vertices share the flare's position and differ only in their texture coordinates.
    // The second pair holds the corner offset, scaled by the screen size: 16 / w is 0.01 at a
    // width of 1600.
    for (int i = 0; i < 6; ++i)
        vertices[i] = flareVertex(position, colour, kSquareUv[i][0], kSquareUv[i][1],
                                  kSquare[i][0] * 16.0f / w, kSquare[i][1] * 16.0f / h);
    RcDeviceCalls::beginEffect(RcDevice::kLensFlare);
    RcDeviceCalls::drawPrimitiveUp(sys::PrimitiveType::triangleList, 2, vertices, kStride);
    RcDeviceCalls::endEffect(RcDevice::kLensFlare);
}

void RcRenderer::drawFlareElement(int32_t quarter, float sizeX, float sizeY,
                                  const RcFlareItem& item, const RcColour& colour, float intensity)
{
    // The texture is divided into quarters. 0 and 1 take the half from v = 0.5 to 1, 2 and 3 the
    // half from v = 0 to 0.5; odd numbers take the right side.
    const float uBase = (quarter == 1 || quarter == 3) ? 0.5f : 0.0f;
    const float vBase = quarter <= 1 ? 0.5f : 0.0f;
    BcVector3 corners[4];
    // The size is applied in the sprite's own space, before the transform, so a stretched element
    // still follows the sprite's orientation.
    for (int i = 0; i < 4; ++i)
        corners[i] = BcVector3(item.corners[i].x * sizeX, item.corners[i].y * sizeY,
                               item.corners[i].z)
                         .transformed(item.transform);
    // Intensity scales red, green and blue but not alpha. Blending adds the source colour as it
    // is, so a darker colour is what makes an element fainter.
    const uint32_t packed =
        RcColour{colour.r * intensity, colour.g * intensity, colour.b * intensity, colour.a}
            .toArgb();
    // Corners 1 and 2 are shared by the two triangles. The coordinates below are listed in this
    // same order, so both tables must change together.
    const int order[6] = {0, 1, 2, 2, 1, 3};
    const float uv[6][2] = {{uBase, vBase + 0.5f}, {uBase + 0.5f, vBase + 0.5f}, {uBase, vBase},
                            {uBase, vBase},        {uBase + 0.5f, vBase + 0.5f}, {uBase + 0.5f, vBase}};
    RcVertex vertices[6];
    for (int i = 0; i < 6; ++i)
        vertices[i] = flareVertex(corners[order[i]], packed, uv[i][0], uv[i][1], 0.0f, 0.0f);
    RcDeviceCalls::beginEffect(RcDevice::kLensFlare);
    RcDeviceCalls::drawPrimitiveUp(sys::PrimitiveType::triangleList, 2, vertices, kStride);
    RcDeviceCalls::endEffect(RcDevice::kLensFlare);
}

// Handles one flare at a time: test box, down-sampling, then elements. Targets 0 and 9 to 12 are
// reused by each flare, so these steps cannot be gathered across flares. The scene's depth must
// already be drawn.
void RcRenderer::renderLensFlares()
{
    // Counts calls, including those that return without drawing.
    ++m_lensFlarePasses;
    if (!isEnabled() || m_flares.empty() || !RcShaderManager::hasInstance())
        return;
    RcShaderManager* manager = RcShaderManager::instance();
    RcDevice* device = RcDevice::instance();
    RcStateCache* cache = RcStateCache::instance();
    const float w = static_cast<float>(screenWidth());
    const float h = static_cast<float>(screenHeight());
    // Half the sampled box in clip units. At a width of 1600 this is 0.005, or 4 pixels to each
    // side in a full-screen viewport.
    const float a = 8.0f / w;
    const float b = 8.0f / h;

    // No vertex buffer is needed: the flare draws pass their vertices from memory.
    RcDeviceCalls::checkResult(gpu()->setStreamSource(0, nullptr, 0, 0), "flare stream");
    RcDeviceCalls::setDeclaration(RcDevice::kLensFlare);
    RcDeviceCalls::setEffectTechnique(RcDevice::kLensFlare, "VsLensFlare");
    const uint32_t wrap = static_cast<uint32_t>(sys::TextureAddress::wrap);
    cache->setSamplerState(0, sys::SamplerState::addressU, wrap);
    cache->setSamplerState(0, sys::SamplerState::addressV, wrap);
    cache->setRenderState(RenderState::fogEnable, 0);
    cache->setRenderState(RenderState::zWriteEnable, 0);
    cache->setRenderState(RenderState::alphaTestEnable, 0);
    cache->setRenderState(RenderState::alphaFunc, value(sys::Compare::always));
    // The additive blend is set once for the pass. Each flare only switches blending off for its
    // test and on again for its elements.
    cache->setRenderState(RenderState::blendOp, static_cast<uint32_t>(sys::BlendOp::add));
    cache->setRenderState(RenderState::srcBlend, static_cast<uint32_t>(sys::Blend::one));
    cache->setRenderState(RenderState::destBlend, static_cast<uint32_t>(sys::Blend::one));

    // No accepted flare has index -1, so the first one always loads its view.
    int32_t lastView = -1;
    BcMatrix4 viewProjection;
    viewProjection.setIdentity();
    RcViewport flareViewport;
    for (const RcFlareItem& item : m_flares)
    {
        // The index was taken at submission, so it is checked against the number of views there
        // are now.
        if (!item.sprite || item.viewIndex < 0 ||
            static_cast<uint32_t>(item.viewIndex) >= manager->viewCount())
            continue;
        RcShader* shader = item.sprite->bitmap ? item.sprite->bitmap->currentShader() : nullptr;
        if (item.viewIndex != lastView)
        {
            lastView = item.viewIndex;
            RcView& view = manager->view(static_cast<uint32_t>(lastView));
            // The product is also stored in the view. Successive flares of one view reuse the
            // local copies.
            view.viewProjection = view.view.multiply(view.projection);
            viewProjection = view.viewProjection;
            flareViewport = view.viewport;
            setViewport(flareViewport);
        }
        // Undoes what the previous flare left behind: blending on and stage 1 multiplying.
        cache->setRenderState(RenderState::alphaBlendEnable, 0);
        cache->setTextureStageState(0, TextureStageState::colorOp, value(sys::TextureOp::selectArg2));
        cache->setTextureStageState(0, TextureStageState::colorArg1, sys::kTaTexture);
        cache->setTextureStageState(0, TextureStageState::colorArg2, sys::kTaDiffuse);
        cache->setTextureStageState(0, TextureStageState::alphaOp, value(sys::TextureOp::disable));
        cache->setTextureStageState(1, TextureStageState::colorOp, value(sys::TextureOp::disable));
        cache->setTextureStageState(1, TextureStageState::alphaOp, value(sys::TextureOp::disable));
        cache->setTexture(0, nullptr);

        const BcVector4& row = item.transform[3];
        const BcMatrix4& m = viewProjection;
        // The flare's centre in clip space, as a row vector times the matrix.
        const float c[4] = {
            row.x * m[0].x + row.y * m[1].x + row.z * m[2].x + row.w * m[3].x,
            row.x * m[0].y + row.y * m[1].y + row.z * m[2].y + row.w * m[3].y,
            row.x * m[0].z + row.y * m[1].z + row.z * m[2].z + row.w * m[3].z,
            row.x * m[0].w + row.y * m[1].w + row.z * m[2].w + row.w * m[3].w,
        };
        // The test for zero also guards the divisions below.
        if (c[2] < 0.0f || c[3] == 0.0f)
            continue; // behind the viewer
        const float cx = c[0] / c[3];
        const float cy = c[1] / c[3];
        float points[6][2];
        int below[2] = {0, 0};
        int above[2] = {0, 0};
        for (int i = 0; i < 6; ++i)
        {
            // Moves a corner from the clip range of -1 to 1 to the range 0 to 1. With cx = 0.5 and
            // a = 0.005 the corners lie at 0.7475 and 0.7525.
            const float p[2] = {(cx + kSquare[i][0] * a) * 0.5f + 0.5f,
                                (cy + kSquare[i][1] * b) * 0.5f + 0.5f};
            const float position[2] = {flareViewport.position.x, flareViewport.position.y};
            const float size[2] = {flareViewport.size.x, flareViewport.size.y};
            for (int axis = 0; axis < 2; ++axis)
            {
                float v = p[axis];
                // Corners outside are counted, then clamped, so that sampling stays within this
                // view's part of the target.
                if (v < 0.0f)
                {
                    ++below[axis];
                    v = 0.0f;
                }
                else if (v > 1.0f)
                {
                    ++above[axis];
                    v = 1.0f;
                }
                // Places the corner in the viewport's share of the target: 0.5 in a viewport of
                // size 0.5 at position 0.5 becomes 0.75.
                points[i][axis] = v * size[axis] + position[axis];
            }
        }
        // The limit is six rather than four because the square is listed as two triangles, with
        // two corners repeated.
        if (below[0] == 6 || below[1] == 6 || above[0] == 6 || above[1] == 6)
            continue; // wholly beyond one side of the viewport

        // Occlusion: render target 0 turns white where the flare's box is not hidden by the
        // depth drawn so far.
        RcDeviceCalls::setEffectMatrix(RcDevice::kLensFlare, "g_m4LocalToScreen", viewProjection);
        cache->setTextureStageState(0, TextureStageState::colorOp, value(sys::TextureOp::modulate));
        device->setColourTarget(0);
        // The viewport is set again after the change of target, so that the box falls where the
        // view shows the flare.
        setViewport(flareViewport);
        cache->setRenderState(RenderState::zFunc, value(sys::Compare::always));
        // The black box wipes what an earlier flare left. Depth writes are off, so it cannot hide
        // the white box that follows.
        drawFlareQuad(item, 0x00000000u);
        cache->setRenderState(RenderState::zFunc, value(sys::Compare::lessEqual));
        drawFlareQuad(item, 0xFFFFFFFFu);
        device->restoreRenderTarget();
        // The remaining draws ignore depth. Elements are faded by the measured fraction, not cut
        // off by the geometry in front of them.
        cache->setRenderState(RenderState::zFunc, value(sys::Compare::always));

        // Down-sampling to one pixel: the visible fraction of the test box.
        RcDeviceCalls::setEffectMatrix(RcDevice::kLensFlare, "g_m4LocalToScreen",
                                       BcMatrix4::identity());
        for (int32_t target = 9; target <= 12; ++target)
        {
            // Each step reads the target before it: 9 reads 0, 10 reads 9, and so on up to 12.
            cache->setTexture(0, device->renderTargetTexture(target == 9 ? 0 : target - 1));
            RcVertex vertices[6];
            for (int i = 0; i < 6; ++i)
            {
                // The first step reads only the box around the flare; later steps read the whole
                // source. Clip y points up and texture v points down, so 0.7 becomes 0.3.
                const float u = target == 9 ? points[i][0] : kSquareUv[i][0];
                const float v = target == 9 ? 1.0f - points[i][1] : kSquareUv[i][1];
                // With the identity matrix and a zero position, the corner offsets of -1 and 1
                // span the whole target.
                vertices[i] = flareVertex({0.0f, 0.0f, 0.0f}, 0xFFFFFFFFu, u, v, kSquare[i][0],
                                          kSquare[i][1]);
            }
            device->setColourTarget(target);
            RcDeviceCalls::beginEffect(RcDevice::kLensFlare);
            RcDeviceCalls::drawPrimitiveUp(sys::PrimitiveType::triangleList, 2, vertices, kStride);
            RcDeviceCalls::endEffect(RcDevice::kLensFlare);
            device->restoreRenderTarget();
        }

        // The elements, additive, each weighted by the visible fraction.
        cache->setRenderState(RenderState::alphaBlendEnable, 1);
        cache->setTextureStageState(0, TextureStageState::colorOp, value(sys::TextureOp::modulate));
        cache->setTextureStageState(0, TextureStageState::colorArg1, sys::kTaTexture);
        cache->setTextureStageState(0, TextureStageState::colorArg2, sys::kTaDiffuse);
        cache->setTextureStageState(0, TextureStageState::alphaOp, value(sys::TextureOp::disable));
        // Stage 1 multiplies the tinted texture by the visible fraction: a value of 0.6 with half
        // the box visible gives 0.3.
        cache->setTextureStageState(1, TextureStageState::colorOp, value(sys::TextureOp::modulate));
        cache->setTextureStageState(1, TextureStageState::colorArg1, sys::kTaTexture);
        cache->setTextureStageState(1, TextureStageState::colorArg2, sys::kTaCurrent);
        cache->setTextureStageState(1, TextureStageState::alphaOp, value(sys::TextureOp::disable));
        // The down-sampling left the identity here, and the elements have world positions.
        RcDeviceCalls::setEffectMatrix(RcDevice::kLensFlare, "g_m4LocalToScreen", viewProjection);
        // A flare whose shader has no texture draws with white.
        sys::GpuTexture* texture = nullptr;
        if (shader && shader->layerCount() > 0)
            if (const RcLayerMap* map = shader->layerAt(0)->currentMapEntry())
                if (map->kind == RcLayerMap::kTexture && map->texture)
                    texture = map->texture->texture();
        cache->setTexture(0, texture);
        cache->setTexture(1, device->renderTargetTexture(12));
        // The changes of target above make it necessary to set the view's viewport again.
        setViewport(flareViewport);
        const GsFlareSprite& sprite = *item.sprite;
        const RcColour white = {1.0f, 1.0f, 1.0f, 1.0f};
        // The intensity indices do not follow the order of the draws. Since blending only adds,
        // the order has no bearing on the intended sum, but each index must stay with its quarter
        // and size.
        drawFlareElement(0, 1.0f / 3.0f, 1.0f / 3.0f, item, white, sprite.intensities[0]);
        drawFlareElement(2, 1.0f, 1.0f, item, sprite.colour, sprite.intensities[4]);
        drawFlareElement(3, 1.0f, 1.0f, item, sprite.colour, sprite.intensities[5]);
        drawFlareElement(0, 1.0f, 1.0f, item, sprite.colour, sprite.intensities[1]);
        drawFlareElement(0, 2.0f, 2.0f, item, sprite.colour, sprite.intensities[2]);
        drawFlareElement(0, 1.5f, 1.5f, item, {1.0f, 0.0f, 0.0f, 1.0f}, sprite.intensities[3]);
        // Twice the width and a sixth of the height make a flat blue streak.
        drawFlareElement(2, 2.0f, 1.0f / 6.0f, item, {0.0f, 0.0f, 1.0f, 1.0f},
                         sprite.intensities[6]);
        // Target 12 is rendered into again for the next flare, so it must not stay bound as a
        // texture.
        cache->setTexture(1, nullptr);
    }
    // The last flare leaves stage 1 multiplying, which would affect later draws.
    setDefaultTextureStages();
}

// ---- Debug lines

void RcRenderer::addDebugLine(const BcVector3& point1, const RcColour& colour1,
                              const BcVector3& point2, const RcColour& colour2)
{
    // A line is two neighbouring vertices in the queue, which is what the line list in
    // drawDebugLines expects.
    RcVertex v{};
    v.position = point1;
    v.colour = colour1.toArgb();
    m_debugLines.push_back(v);
    v.position = point2;
    v.colour = colour2.toArgb();
    m_debugLines.push_back(v);
}

void RcRenderer::drawDebugLines()
{
    if (m_debugLines.empty())
        return;
    if (!isEnabled())
    {
        // Lines are discarded while the renderer is disabled, so that the queue does not grow
        // without end.
        m_debugLines.clear();
        return;
    }
    setPassStates();
    RcStateCache::instance()->setTexture(0, nullptr);
    RcViewport fullScreen;
    fullScreen.depthRange = {0.005f, 1.0f};
    setViewport(fullScreen);
    // The points are already in world space, so only the debug view and projection apply.
    RcDeviceCalls::setTransform(sys::TransformType::world, BcMatrix4::identity());
    RcDeviceCalls::setTransform(sys::TransformType::view, m_debugView);
    RcDeviceCalls::setTransform(sys::TransformType::projection, m_debugProjection);
    // Whole lines only: an odd vertex left over has no partner.
    const uint32_t total = static_cast<uint32_t>(m_debugLines.size()) & ~1u;
    // Long queues are drawn in pieces: 2500 vertices with a chunk of 1000 go out as 1000, 1000 and
    // 500. The chunk must be even, or a line would be split between two draws.
    for (uint32_t first = 0; first < total; first += kDebugLineChunk)
    {
        const uint32_t count = std::min(kDebugLineChunk, total - first);
        RcVertex* scratch = lockScratch(count);
        // If the lock fails, the remaining lines are given up, but the states are still reset and
        // the queue emptied below.
        if (!scratch)
            break;
        // Each chunk is written to the start of the scratch buffer, hence the start vertex of 0,
        // and the buffer is unlocked before it is drawn.
        std::copy(m_debugLines.begin() + first, m_debugLines.begin() + first + count, scratch);
        unlockScratch();
        RcDeviceCalls::setFvf(sys::kFvfEngineVertex);
        RcDeviceCalls::checkResult(gpu()->setStreamSource(0, m_scratchBuffer, 0, kStride),
                                   "debug-line stream");
        RcDeviceCalls::drawPrimitive(sys::PrimitiveType::lineList, 0, count / 2);
    }
    resetLayerStates();
    m_debugLines.clear();
}

// ---- Shadow-buffer overlay

void RcRenderer::drawShadowBufferOverlay()
{
    if (!isEnabled())
        return;
    setPassStates();
    RcStateCache* cache = RcStateCache::instance();
    // Target 0 is the one the flare test draws into; shadow maps use the targets from 1 upwards.
    cache->setTexture(0, RcDevice::instance()->renderTargetTexture(0));
    // The target as it is, whatever the last layer left on the stages.
    cache->setTextureStageState(0, TextureStageState::colorOp, value(sys::TextureOp::modulate));
    // The vertices are white, so the multiplication leaves the texture's colours unchanged.
    cache->setTextureStageState(0, TextureStageState::colorArg1, sys::kTaTexture);
    cache->setTextureStageState(0, TextureStageState::colorArg2, sys::kTaDiffuse);
    cache->setTextureStageState(1, TextureStageState::colorOp, value(sys::TextureOp::disable));
    cache->setTextureStageState(1, TextureStageState::alphaOp, value(sys::TextureOp::disable));
    cache->setTexture(1, nullptr);
    RcViewport fullScreen;
    fullScreen.depthRange = {0.005f, 1.0f};
    setViewport(fullScreen);
    // With all three transforms at identity, the vertex positions below are clip coordinates.
    RcDeviceCalls::setTransform(sys::TransformType::world, BcMatrix4::identity());
    RcDeviceCalls::setTransform(sys::TransformType::view, BcMatrix4::identity());
    RcDeviceCalls::setTransform(sys::TransformType::projection, BcMatrix4::identity());
    // The rectangle runs from y = -0.2 to 1.6, and what lies above 1 is clipped. Of its height of
    // 1.8, 1.2 remains, so the lower two thirds of the target are shown.
    const sys::PositionColourUvVertex vertices[6] = {
        {-0.9f, 1.6f, 0.5f, 0xFFFFFFFFu, 0.0f, 0.0f},  {0.9f, 1.6f, 0.5f, 0xFFFFFFFFu, 1.0f, 0.0f},
        {-0.9f, -0.2f, 0.5f, 0xFFFFFFFFu, 0.0f, 1.0f}, {0.9f, 1.6f, 0.5f, 0xFFFFFFFFu, 1.0f, 0.0f},
        {0.9f, -0.2f, 0.5f, 0xFFFFFFFFu, 1.0f, 1.0f},  {-0.9f, -0.2f, 0.5f, 0xFFFFFFFFu, 0.0f, 1.0f},
    };
    RcDeviceCalls::setFvf(sys::kFvfPositionColourUv);
    RcDeviceCalls::checkResult(gpu()->drawPrimitiveUp(sys::PrimitiveType::triangleList, 2,
                                                      vertices, sizeof(sys::PositionColourUvVertex)),
                               "shadow-buffer overlay");
    // Unbound so that the target is free to be rendered into again.
    cache->setTexture(0, nullptr);
}
