// The renderer's flush of the shader queues and its three section draws.
#include "render/RcRenderer.h"

#include "base/BcBox.h"
#include "base/BcEvaluator.h"
#include "base/BcLog.h"
#include "base/BcPlane.h"
#include "models/GsBone.h"
#include "models/GsSkeleton.h"
#include "render/RcDevice.h"
#include "render/RcDeviceCalls.h"
#include "render/RcDrawCallback.h"
#include "render/RcDrawEntry.h"
#include "render/RcDynamicVertexBuffer.h"
#include "render/RcFreeformBatcher.h"
#include "render/RcIndexBuffer.h"
#include "render/RcLayerMap.h"
#include "render/RcQueuedDraw.h"
#include "render/RcShader.h"
#include "render/RcShaderLayer.h"
#include "render/RcShaderManager.h"
#include "render/RcSkinnedModelSection.h"
#include "render/RcStateCache.h"
#include "render/RcStaticModelSection.h"
#include "render/RcTexture.h"
#include "render/RcVertex.h"
#include "render/RcVertexBuffer.h"
#include "render/RcView.h"
#include "scene/GsLight.h"
#include "sys/gpu/GpuDevice.h"

#include <algorithm>
#include <cstring>

namespace
{

using sys::RenderState;

// Sent unchanged as g_fNumbers by the three section draws, so a new value or order here reaches
// the static, skinned and freeform effects alike.
constexpr float kNumbers[4] = {0.0f, 0.5f, 1.0f, 256.0f};
// Bytes from one vertex to the next, for both stream binding and copying. setStream uses it for
// the shared, scratch and freeform buffers, so they must share this layout.
constexpr uint32_t kStride = sizeof(RcVertex);

// Layer blend factor numbers to device blend factors.
constexpr uint32_t kBlendFactors[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// Layer blend operations: add, reverse subtract, add, min, max.
constexpr uint32_t kBlendOperations[5] = {1, 3, 1, 4, 5};
// Cull modes none, back, front to device culling, plain and mirrored.
constexpr uint32_t kCullNormal[3] = {1, 2, 3};
// Mirroring turns the winding of triangles around, so the last two entries swap: mode 1 gives 3
// here and 2 in the plain table. Mode 0 is the same in both.
constexpr uint32_t kCullMirrored[3] = {1, 3, 2};

// An index outside the table, negative ones included, gives the fallback instead of reading past
// the array.
uint32_t lookUp(const uint32_t* table, int32_t size, int32_t index, uint32_t fallback)
{
    return index >= 0 && index < size ? table[index] : fallback;
}

// A layer comparison number (0 never ... 7 always) as a device comparison.
uint32_t compareFunction(int32_t index)
{
    // Device comparisons start at 1, so number 3 becomes 4. A number out of range gives 8, the
    // same as 7 (always).
    return index >= 0 && index <= 7 ? static_cast<uint32_t>(index) + 1 : 8;
}

// The two range checks keep the final cast within a byte, and adding 0.5 rounds to the nearest
// step: 0.5 gives 127.5 + 0.5 = 128.
uint8_t colourByte(float component)
{
    if (component >= 1.0f)
        return 255;
    if (component <= 0.0f)
        return 0;
    return static_cast<uint8_t>(component * 255.0f + 0.5f);
}

// Alpha sits in the top byte, then red, green and blue: opaque red (1, 0, 0, 1) packs to
// 0xFFFF0000.
uint32_t packClearColour(const RcColour& colour)
{
    return static_cast<uint32_t>(colourByte(colour.a)) << 24 |
           static_cast<uint32_t>(colourByte(colour.r)) << 16 |
           static_cast<uint32_t>(colourByte(colour.g)) << 8 | colourByte(colour.b);
}

// Axis 1 is y and 2 is z; any other number reads x, so a wrong axis still gives a defined value.
float component(const BcVector3& v, int32_t axis)
{
    return axis == 1 ? v.y : (axis == 2 ? v.z : v.x);
}

float clamp01(float value)
{
    return std::min(1.0f, std::max(0.0f, value));
}

BcVector3 translationOf(const BcMatrix4& matrix)
{
    BcVector3 t;
    matrix.translation(t);
    return t;
}

// The helpers below use the result without a null test. The section draws get to them only after
// isEnabled has given 1, and new callers have to keep to that.
sys::GpuDevice* gpu()
{
    return RcDevice::instance()->device();
}

void setStream(sys::GpuVertexBuffer* buffer)
{
    RcDeviceCalls::checkResult(gpu()->setStreamSource(0, buffer, 0, kStride), "stream source");
}

void setIndices(const RcIndexBuffer* buffer)
{
    RcDeviceCalls::checkResult(gpu()->setIndices(buffer->indexBuffer()), "indices");
}

// The layer's drawing state in the context; null when the layer is not drawn (no map, or
// hidden).
const RcLayerState* drawnState(RcShaderLayer& layer, RcLayerContext& context, uint32_t index)
{
    // Layer number and context state share one index. A null state counts as hidden, so a context
    // with fewer states than the shader has layers draws just those it has.
    const RcLayerState* state = context.state(index);
    if (layer.mapCount() == 0 || !state || !state->visible)
        return nullptr;
    return state;
}

} // namespace

// ---- Flush

void RcRenderer::flushRenderList()
{
    // Markers meaning "nothing set up yet". The viewport may have moved since the last flush, and
    // a view index may name another view once the pools were emptied, so the first draw must set
    // its view up afresh.
    m_lastViewIndex = 0xFFFFFFFFu;
    m_lastZBias = static_cast<int32_t>(0xFEFEFEFEu);
    RcStateCache::instance()->setRenderState(RenderState::fogEnable, 0);
    if (!RcShaderManager::hasInstance())
        return;
    m_flaresDrawnInFlush = false;
    // The flare test relies on the shaders coming in rising sort order: with orders 100, 800 and
    // 900 the pass runs once, just before the 800 shader. If no shader reaches 800, this flush
    // runs no flare pass.
    for (RcShader* shader : RcShaderManager::instance()->shaders())
    {
        // Flares test against the depth of what sorts before them, also when this shader
        // has nothing queued.
        if (!m_flaresDrawnInFlush && shader->sortOrder() >= kLensFlareSortOrder)
        {
            // Set before the shader's queue is drawn, because drawShaderQueue copies the flag into
            // the queue record.
            m_flaresDrawnInFlush = true;
            renderLensFlares();
            // The pass moved the viewport and states: the next draw sets its view up again.
            m_lastViewIndex = 0xFFFFFFFFu;
            m_lastZBias = static_cast<int32_t>(0xFEFEFEFEu);
        }
        if (!shader->queue().empty())
            drawShaderQueue(*shader);
    }
}

void RcRenderer::drawShaderQueue(RcShader& shader)
{
    RcShaderManager* manager = RcShaderManager::instance();
    // Needed for a shader whose first draw uses the view already set up; when the view changes,
    // the loop applies the states again.
    applyShaderStates(shader);
    DrawnQueue* drawn = nullptr;
    if (m_queueRecord) [[unlikely]]
    {
        m_queueRecord->push_back(
            {shader.name().c_str(), shader.sortOrder(), 0, m_flaresDrawnInFlush});
        // Points into the vector. It stays valid because nothing is appended to the record until
        // this queue is done.
        drawn = &m_queueRecord->back();
    }
    // Callbacks draw only; nothing queues while the queue is walked.
    for (RcQueuedDraw item : shader.queue())
    {
        // Queued draws name their entry by its index in the manager's pool, so an index past the
        // end is passed over, as is a draw without a callback.
        if (item.entryIndex >= manager->drawEntryCount() || !item.callback)
            continue;
        RcDrawEntry& entry = manager->drawEntry(item.entryIndex);
        // The view index is signed, and a negative one skips the draw like one past the end.
        // setUpView relies on this test, as it fetches the view unchecked.
        if (entry.viewIndex < 0 || static_cast<uint32_t>(entry.viewIndex) >= manager->viewCount())
            continue;
        const uint32_t viewIndex = static_cast<uint32_t>(entry.viewIndex);
        if (viewIndex != m_lastViewIndex)
        {
            setUpView(viewIndex);
            // setUpView marks the depth bias as unknown, so this call is what puts the new view's
            // viewport on the device. Without it the draw would land in the viewport of the view
            // before.
            applyShaderStates(shader);
        }
        // A projection with perspective takes w from the depth.
        if (drawn && m_projection[2].w != 0.0f) [[unlikely]]
            ++drawn->sceneDraws;
        // The matrices are kept in members because the callback's section draw reads them:
        // m_localToScreen goes to the effect, and m_world serves the fog and the generated texture
        // coordinates.
        m_world = entry.transform;
        m_viewProjection = m_view.multiply(m_projection);
        // The factors read from left to right: local to world, world to view, view to screen.
        // Changing the order would give a different transform.
        m_localToScreen = m_world.multiply(m_viewProjection);
        item.callback->draw(entry, shader, item);
    }
    // Emptied here so that a second flush in the same frame does not draw these items again.
    shader.clearQueue();
}

void RcRenderer::setUpView(uint32_t viewIndex)
{
    RcView& view = RcShaderManager::instance()->view(viewIndex);
    m_projection = view.projection;
    m_view = view.view;
    // The inverse of the view matrix carries camera space to the world. Its translation is the eye
    // point and its axes are the viewing directions, which fog, environment and chrome coordinates
    // use.
    m_camera = view.view.inverse();
    m_frustum.setFromView(m_camera, m_projection);

    m_viewViewport = view.viewport;
    // The two viewports differ only in depth range, and this makes the depth bias. A projected
    // depth of 0.9 is stored as 0.005 + 0.995 * 0.9 = 0.9005 here but as 0.9 in the bias viewport,
    // so a biased surface wins against one in the same place. The gain is 0.005 * (1 - depth) and
    // fades to nothing at the far end.
    m_viewViewport.depthRange = {0.005f, 1.0f};
    m_zBiasViewport = view.viewport;
    m_zBiasViewport.depthRange = {0.0f, 1.0f};
    // The flag is kept in the view itself, so a view is cleared at its first draw and not when a
    // later shader or flush comes back to it; clearing again would wipe what was already drawn.
    if (!view.cleared)
    {
        uint32_t flags = 0;
        if (view.clearColourEnabled)
        {
            flags |= sys::kClearTarget;
            // Replaced only when the view clears colour. A depth-only clear passes the former
            // colour along, which has no effect without the target flag.
            m_clearColour = view.clearColour;
        }
        if (view.clearDepth)
            flags |= sys::kClearZBuffer;
        if (flags)
        {
            // The clear covers the device viewport: the view's own, not the last one set.
            setViewport(m_viewViewport);
            RcDeviceCalls::checkResult(
                gpu()->clear(0, nullptr, flags, packClearColour(m_clearColour), 1.0f, 0),
                "view clear");
        }
        view.cleared = 1;
    }
    m_lastViewIndex = viewIndex;
    // Makes applyShaderStates set the viewport even when the next shader has the same bias as the
    // last one.
    m_lastZBias = static_cast<int32_t>(0xFEFEFEFEu);
}

void RcRenderer::applyShaderStates(RcShader& shader)
{
    const uint32_t* table = m_mirrored ? kCullMirrored : kCullNormal;
    // An unknown cull mode falls back to 1, which is also the entry for no culling, so the
    // geometry is drawn from both sides.
    RcStateCache::instance()->setRenderState(RenderState::cullMode,
                                             lookUp(table, 3, shader.cullMode(), 1));
    if (shader.depthBias() != m_lastZBias)
    {
        m_lastZBias = shader.depthBias();
        // Any bias other than 0 picks the same viewport, so the size of the bias makes no
        // difference to the depth.
        setViewport(m_lastZBias != 0 ? m_zBiasViewport : m_viewViewport);
    }
}

// ---- Layer states

void RcRenderer::resetLayerStates()
{
    // applyLayerStates changes several states only where a layer differs from these defaults, so
    // this has to run before each layer. Otherwise clamping or the alpha test of one layer would
    // stay on for the next.
    RcStateCache* cache = RcStateCache::instance();
    cache->setTextureStageState(0, sys::TextureStageState::alphaOp,
                                static_cast<uint32_t>(sys::TextureOp::disable));
    const uint32_t wrap = static_cast<uint32_t>(sys::TextureAddress::wrap);
    cache->setSamplerState(0, sys::SamplerState::addressU, wrap);
    cache->setSamplerState(0, sys::SamplerState::addressV, wrap);
    cache->setRenderState(RenderState::alphaBlendEnable, 0);
    cache->setRenderState(RenderState::zWriteEnable, 1);
    cache->setRenderState(RenderState::zFunc, static_cast<uint32_t>(sys::Compare::lessEqual));
    cache->setRenderState(RenderState::alphaTestEnable, 0);
    cache->setRenderState(RenderState::alphaFunc, static_cast<uint32_t>(sys::Compare::always));
}

void RcRenderer::applyLayerStates(RcShader& /*shader*/, RcShaderLayer& layer,
                                  const RcLayerState& state)
{
    RcStateCache* cache = RcStateCache::instance();
    const uint32_t modulate = static_cast<uint32_t>(sys::TextureOp::modulate);

    sys::GpuTexture* texture = nullptr;
    if (const RcLayerMap* map = layer.currentMapEntry())
    {
        // The eight kinds from kTarget0 on name render targets 0 to 7, so kTarget0 + 2 samples
        // target 2. A missing map or a map without a texture leaves null, which unbinds the
        // texture of the layer before.
        if (map->kind >= RcLayerMap::kTarget0 && map->kind <= RcLayerMap::kTarget0 + 7)
            texture = RcDevice::instance()->renderTargetTexture(map->kind - RcLayerMap::kTarget0);
        else if (map->kind == RcLayerMap::kTexture && map->texture)
            texture = map->texture->texture();
    }
    cache->setTexture(0, texture);

    // The override replaces the two factors and the operation together; the layer's own values are
    // then not looked at.
    const int32_t source = state.blendOverride ? state.sourceFactor : layer.sourceFactor;
    const int32_t destination =
        state.blendOverride ? state.destinationFactor : layer.destinationFactor;
    const int32_t operation = state.blendOverride ? state.blendOperation : layer.blendOperation;
    // This one combination needs no blending, so it is switched off. Factor or operation numbers
    // outside the tables fall back below to the very device values that 1, 0 and 0 look up.
    if (source == 1 && destination == 0 && operation == 0)
        cache->setRenderState(RenderState::alphaBlendEnable, 0);
    else
    {
        cache->setRenderState(RenderState::alphaBlendEnable, 1);
        cache->setRenderState(RenderState::blendOp, lookUp(kBlendOperations, 5, operation, 1));
        cache->setRenderState(RenderState::srcBlend, lookUp(kBlendFactors, 10, source, 2));
        cache->setRenderState(RenderState::destBlend, lookUp(kBlendFactors, 10, destination, 1));
        // Blending needs the stage's alpha, which resetLayerStates turned off. Modulate multiplies
        // texture alpha by diffuse alpha, the two arguments chosen in setDefaultTextureStages.
        cache->setTextureStageState(0, sys::TextureStageState::alphaOp, modulate);
    }

    cache->setRenderState(RenderState::zWriteEnable,
                          layer.depthWrite == RcShaderLayer::kDepthWriteOff ? 0 : 1);
    if (layer.depthFunction != RcShaderLayer::kCompareLessEqual)
        cache->setRenderState(RenderState::zFunc, compareFunction(layer.depthFunction));
    if (layer.alphaFunction != RcShaderLayer::kCompareAlways)
    {
        // The test reads the stage's alpha too, so it has to be on for a layer that tests but does
        // not blend.
        cache->setTextureStageState(0, sys::TextureStageState::alphaOp, modulate);
        cache->setRenderState(RenderState::alphaTestEnable, 1);
        cache->setRenderState(RenderState::alphaFunc, compareFunction(layer.alphaFunction));
        cache->setRenderState(RenderState::alphaRef, static_cast<uint32_t>(layer.alphaReference));
    }

    const uint32_t clamp = static_cast<uint32_t>(sys::TextureAddress::clamp);
    if (layer.clampU)
        cache->setSamplerState(0, sys::SamplerState::addressU, clamp);
    if (layer.clampV)
        cache->setSamplerState(0, sys::SamplerState::addressV, clamp);
}

void RcRenderer::setLayerConstants(int32_t effect, const RcDrawEntry& entry, RcShader& shader,
                                   uint32_t layerIndex, const RcColour& diffuse)
{
    const RcShaderLayer& layer = *shader.layerAt(layerIndex);
    // Eight floats in the order the constant expects: the diffuse colour given by the caller, then
    // the layer's colourAdd as the emissive part.
    const float colours[8] = {diffuse.r,         diffuse.g,         diffuse.b,
                              diffuse.a,         layer.colourAdd.r, layer.colourAdd.g,
                              layer.colourAdd.b, layer.colourAdd.a};
    RcDeviceCalls::setEffectFloats(effect, "g_fDiffuseAndEmissive", colours, 8);
    const BcMatrix3& t = layer.textureMatrix;
    // The x components of rows 0 to 2 fill the first four floats and the y components the last
    // four, with a fixed 1 in the third place of each. An identity matrix gives 1, 0, 1, 0 and 0,
    // 1, 1, 0.
    const float texture[8] = {t[0].x, t[1].x, 1.0f, t[2].x, t[0].y, t[1].y, 1.0f, t[2].y};
    RcDeviceCalls::setEffectFloats(effect, "g_fTexture", texture, 8);
    setFog(effect, entry, shader, layerIndex);
}

void RcRenderer::setFog(int32_t effect, const RcDrawEntry& entry, RcShader& shader,
                        uint32_t layerIndex)
{
    RcStateCache* cache = RcStateCache::instance();
    // Fog needs the consent of both entry and shader and goes on the last layer alone: with three
    // layers, index 2 gets it. Fogging the layers below as well would lay the fog on more than
    // once.
    if (!entry.fogEnabled || !shader.fog() || layerIndex + 1 != shader.layerCount())
    {
        cache->setRenderState(RenderState::fogEnable, 0);
        return;
    }
    cache->setRenderState(RenderState::fogEnable, 1);
    cache->setRenderState(RenderState::fogColor, entry.fogColour);
    const BcVector3 axis = m_camera.getZAxis();
    // Builds a plane across the view at the distance fogEnd, facing back to the camera. With
    // fogStart 10 and fogEnd 50, a point at depth 30 lies 20 in front of it, and 20 * 1/40 = 0.5
    // is halfway into the fog; the value falls from 1 at the start to 0 at the end.
    BcVector3 normal = axis * -1.0f;
    BcVector3 point = translationOf(m_camera) + axis * entry.fogEnd;
    // The plane is moved into the model's own space, where the vertices are before
    // g_m4LocalToScreen. The point loses the world translation before it is turned, the normal is
    // only turned. Rotating by the transposed matrix undoes the rotation only while m_world
    // carries no scale.
    normal.rotateByTransposed(m_world);
    point = point - translationOf(m_world);
    point.rotateByTransposed(m_world);
    RcDeviceCalls::setEffectPlane(effect, "g_fFog", BcPlane(normal, point));
    const float range = entry.fogEnd - entry.fogStart;
    // Equal start and end would divide by zero, so 0 is sent instead.
    RcDeviceCalls::setEffectFloat(effect, "g_fOneOverFogDistance",
                                  range != 0.0f ? 1.0f / range : 0.0f);
}

RcLayerContext& RcRenderer::layerContextOf(RcShader& shader, const RcQueuedDraw& item)
{
    return item.context ? *item.context : shader.defaultLayerContext();
}

// ---- Vertex work

bool RcRenderer::prepareScratch(RcShader& shader, RcShaderLayer& layer, const RcVertex* source,
                                uint32_t count)
{
    RcVertex* scratch = lockScratch(count);
    if (!scratch)
    {
        logOncePerFrame("RcRenderer: no scratch vertices for a layer's vertex work");
        return false;
    }
    // Whole vertices are copied first because processVertices writes only positions and the first
    // texture coordinates; normals and the other fields have to come from here.
    std::memcpy(scratch, source, static_cast<size_t>(count) * kStride);
    // The result is not needed: the copy in the scratch buffer is drawn whether or not anything
    // was changed.
    processVertices(shader, layer, count, source, scratch);
    unlockScratch();
    return true;
}

int RcRenderer::processVertices(RcShader& shader, RcShaderLayer& layer, uint32_t count,
                                const RcVertex* source, RcVertex* destination)
{
    // A layer without maps gets no vertex work, the wave included. The section draws do not get
    // this far with one, as drawnState drops it.
    if (layer.mapCount() == 0)
        return 0;
    int changed = 0;
    const float time = shader.time();

    switch (layer.tcGen)
    {
    // Projects the texture along an axis: each coordinate is one component of the position times a
    // scale. With axisU 2 and axisScaleU 0.25, a vertex at z = 8 gets u = 2.
    case RcShaderLayer::kTcGenAxisMap:
        for (uint32_t i = 0; i < count; ++i)
        {
            const BcVector3 p = source[i].position;
            destination[i].texCoord0.x = layer.axisScaleU * component(p, layer.axisU);
            destination[i].texCoord0.y = layer.axisScaleV * component(p, layer.axisV);
        }
        changed = 1;
        break;
    case RcShaderLayer::kTcGenEnvironment:
    {
        // The eye is brought into model space once, so the loop can work on the untransformed
        // positions and normals instead of transforming each vertex.
        BcVector3 eye = translationOf(m_camera) - translationOf(m_world);
        eye.rotateByTransposed(m_world);
        for (uint32_t i = 0; i < count; ++i)
        {
            const BcVector3 d = (eye - source[i].position).normalised();
            BcVector3 t1, t2;
            source[i].normal.perpendicularBasis(t1, t2);
            // For unit vectors a dot product lies in -1 to 1, and this maps it to 0 to 1. A vertex
            // whose normal points straight at the eye gets (0.5, 0.5), the middle of the map.
            destination[i].texCoord0.x = (d.dot(t1) + 1.0f) * 0.5f;
            destination[i].texCoord0.y = (d.dot(t2) + 1.0f) * 0.5f;
        }
        changed = 1;
        break;
    }
    case RcShaderLayer::kTcGenChrome:
    {
        // Turns the camera's right and up axes into model space, to be compared with the normals
        // directly. Only the normal's direction counts here, not the vertex position, unlike the
        // environment case.
        BcVector3 x = m_camera.getXAxis();
        BcVector3 y = m_camera.getYAxis();
        x.rotateByTransposed(m_world);
        y.rotateByTransposed(m_world);
        for (uint32_t i = 0; i < count; ++i)
        {
            const BcVector3& n = source[i].normal;
            // A normal at right angles to the axis gives 0.5, one along it gives 1. A normal
            // slightly longer than 1 would leave the range, hence the clamp.
            destination[i].texCoord0.x = clamp01((n.dot(x) + 1.0f) * 0.5f);
            destination[i].texCoord0.y = clamp01((n.dot(y) + 1.0f) * 0.5f);
        }
        changed = 1;
        break;
    }
    default:
        break;
    }

    // Runs after the switch and adds to what is there, either the generated coordinates or the
    // ones copied from the source.
    if (layer.wibbleU || layer.wibbleV)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            const BcVector3& p = source[i].position;
            // The sum of the components gives each vertex its own phase, so the movement runs
            // across the mesh. At (1, 2, 5) with frequency 4 the evaluator is asked for 8 / 4 = 2
            // plus the time. The frequency divides, so a larger one makes a longer wave; 0 leaves
            // that coordinate alone.
            const float sum = p.x + p.y + p.z;
            if (layer.wibbleU && layer.wibbleFrequencyU != 0.0f)
            {
                // evaluate keeps its result in the evaluator and value reads it, so the two calls
                // must stay together in this order.
                layer.wibbleU->evaluate(sum / layer.wibbleFrequencyU + time);
                destination[i].texCoord0.x += layer.wibbleU->value();
            }
            if (layer.wibbleV && layer.wibbleFrequencyV != 0.0f)
            {
                layer.wibbleV->evaluate(sum / layer.wibbleFrequencyV + time);
                destination[i].texCoord0.y += layer.wibbleV->value();
            }
        }
        changed = 1;
    }

    BcEvaluator* wave = shader.moveEvaluator();
    if (shader.deformKind() == RcShader::kDeformWave && wave)
    {
        // A spread of 0 waves every vertex alike rather than dividing by zero.
        const float spread = shader.waveSpread();
        // Moves a vertex along its normal by the wave's value at its phase and the shader's time.
        // It reads from the source vertex, so the result does not build up from layer to layer.
        const auto deformed = [&](const RcVertex& v)
        {
            const float sum = v.position.x + v.position.y + v.position.z;
            wave->evaluate((spread != 0.0f ? sum / spread : 0.0f) + time);
            return v.position + v.normal * wave->value();
        };
        // A single layer writes its positions straight out. With several, the first one to do
        // vertex work stores them in m_deformed and the others copy them, which saves the
        // evaluation and gives the layers identical positions, so their depths agree.
        if (shader.layerCount() < 2)
        {
            for (uint32_t i = 0; i < count; ++i)
                destination[i].position = deformed(source[i]);
        }
        else
        {
            // The stored positions belong to one section. The section draws clear the flag before
            // their layer loop; without that, a section would take the shape of the one drawn
            // before it.
            if (!m_deformedValid)
            {
                // Grows when needed and does not shrink; entries past count are left over from a
                // larger section and are not read.
                if (m_deformed.size() < count)
                    m_deformed.assign(count, BcVector3{0.0f, 0.0f, 0.0f});
                for (uint32_t i = 0; i < count; ++i)
                    m_deformed[i] = deformed(source[i]);
                m_deformedValid = 1;
            }
            for (uint32_t i = 0; i < count; ++i)
                destination[i].position = m_deformed[i];
        }
        changed = 1;
    }
    return changed;
}

// ---- Section draws

bool RcRenderer::drawSectionLayer(RcShader& shader, RcShaderLayer& layer, int32_t effect,
                                  const RcVertex* source, RcVertexBuffer& buffer,
                                  uint32_t firstVertex, const RcIndexBuffer* indices,
                                  uint32_t vertexCount, uint32_t startIndex,
                                  uint32_t triangleCount)
{
    // Layers with vertex work draw from the scratch buffer, where their copy starts at 0.
    int32_t baseVertex = static_cast<int32_t>(firstVertex);
    // Decided for each layer, so one layer of a section may draw from the scratch buffer and the
    // next from the shared one. The stream is therefore bound anew each time.
    if (layer.generatesTexCoords || shader.deformKind() == RcShader::kDeformWave)
    {
        if (!prepareScratch(shader, layer, source, vertexCount))
            return false;
        setStream(m_scratchBuffer);
        baseVertex = 0;
    }
    else
        setStream(buffer.vertexBuffer());
    setIndices(indices);
    RcDeviceCalls::beginEffect(effect);
    // Indices count from the section's first vertex, and baseVertex moves them to where the
    // vertices lie. With the section at 500 in the shared buffer, index 3 reads vertex 503; from
    // the scratch copy it reads vertex 3.
    RcDeviceCalls::drawIndexedPrimitive(sys::PrimitiveType::triangleList, baseVertex, 0,
                                        vertexCount, startIndex, triangleCount);
    RcDeviceCalls::endEffect(effect);
    return true;
}

void RcRenderer::drawStaticSection(RcDrawEntry& entry, RcShader& shader, RcQueuedDraw& item)
{
    if (!isEnabled())
        return;
    // The queued callback is the section itself. The cast is unchecked, so this draw may only be
    // called for items whose callback is a static model section.
    const auto& section = static_cast<const RcStaticModelSection&>(*item.callback);
    // First and last are both included, hence the + 1: 10 to 12 is three vertices. The sum is done
    // in signed numbers, so a section whose last lies before its first comes out as 0 or less and
    // is dropped below instead of wrapping to a huge count.
    const int32_t vertexCount = static_cast<int32_t>(section.lastVertex) - section.firstVertex + 1;
    const int32_t triangleCount =
        static_cast<int32_t>(section.lastTriangle) - section.firstTriangle + 1;
    if (vertexCount <= 0 || triangleCount <= 0 || m_overdraw)
        return;
    RcVertexBuffer* buffer = m_staticBuffer;
    // The section must fit both its range in the shared buffer and its index buffer: a last
    // triangle of 9 needs (9 + 1) * 3 = 30 indices. Drawing past either would read another model's
    // data or run off the end.
    if (!buffer || !buffer->vertexBuffer() || !section.range || !section.indexBuffer ||
        !section.indexBuffer->isValid() ||
        section.firstVertex + static_cast<uint32_t>(vertexCount) > section.range->count ||
        (static_cast<uint32_t>(section.lastTriangle) + 1) * 3 > section.indexBuffer->indexCount())
        return;
    // A copy of the bounds is moved into world space, where setUpView built the frustum. A section
    // wholly outside returns before any device call is made for it.
    BcBox box = section.bounds;
    box.transform(entry.transform);
    if (m_frustum.isBoxOutside(box))
        return;

    const int32_t effect = RcDevice::kStaticScene;
    RcDeviceCalls::setDeclaration(effect);
    RcDeviceCalls::setEffectTechnique(effect, "VsStaticScene");
    RcDeviceCalls::setEffectFloats(effect, "g_fNumbers", kNumbers, 4);
    RcDeviceCalls::setEffectMatrix(effect, "g_m4LocalToScreen", m_localToScreen);
    // Three indices to a triangle, so first triangle 10 starts at index 30.
    const uint32_t startIndex = static_cast<uint32_t>(section.firstTriangle) * 3;

    RcLayerContext& context = layerContextOf(shader, item);
    // A context that came with the item holds its own layer states, which are brought to the
    // shader's time here. The shader's default context is used as it stands.
    if (item.context)
        shader.updateLayers(shader.time(), item.context);
    m_deformedValid = 0;
    const RcVertex* source = buffer->vertexAt(section.range, section.firstVertex);
    for (uint32_t d = 0; d < shader.layerCount(); ++d)
    {
        RcShaderLayer& layer = *shader.layerAt(d);
        RcDeviceCalls::setEffectFloat(effect, "g_fY", 0.0f);
        resetLayerStates();
        const RcLayerState* state = drawnState(layer, context, d);
        if (!state)
            continue;
        applyLayerStates(shader, layer, *state);
        const RcColour& ambient = entry.ambientColour;
        const RcColour& diffuse = layer.colourMultiply;
        // A static section has its light folded into the diffuse colour: a layer's 0.5 under an
        // ambient of 0.8 is sent as 0.4. The skinned draw sends its ambient as a separate constant
        // instead.
        setLayerConstants(effect, entry, shader, d,
                          {diffuse.r * ambient.r, diffuse.g * ambient.g, diffuse.b * ambient.b,
                           diffuse.a * ambient.a});
        // A failure costs this layer only. The statistics below count layers actually drawn, so a
        // section with two visible layers adds its triangles twice.
        if (!drawSectionLayer(shader, layer, effect, source, *buffer,
                              section.range->first + section.firstVertex, section.indexBuffer,
                              static_cast<uint32_t>(vertexCount), startIndex,
                              static_cast<uint32_t>(triangleCount)))
            continue;
        ++m_statistics.staticDraws;
        m_statistics.staticTriangles += triangleCount;
    }
}

void RcRenderer::boneColumns(const GsSkeleton* skeleton, uint8_t bone, float* out)
{
    // Without a skeleton, or with a bone number past its count, the identity leaves the vertices
    // in their unposed place.
    const BcMatrix4& m = skeleton && bone < skeleton->boneCount()
                             ? skeleton->bone(bone).skinMatrix()
                             : BcMatrix4::identity();
    // Lays the matrix out column by column and leaves out the fourth column: m[3].x goes to out[3]
    // and m[0].y to out[4].
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r)
            out[c * 4 + r] = c == 0 ? m[r].x : (c == 1 ? m[r].y : m[r].z);
}

void RcRenderer::skinningPalette(const RcSkinnedModelSection& section, const GsSkeleton* skeleton,
                                 float* palette)
{
    // The bone count says how many slots are used, not which: an empty slot may come first.
    for (uint32_t i = 0; i < RcSkinnedModelSection::kPaletteSize; ++i)
    {
        // Twelve floats to a slot, so slot 2 starts at float 24. Slots keep their place even when
        // one before them is empty, because the vertices name them by number.
        float* entry = palette + i * 12;
        if (section.bones[i] != RcSkinnedModelSection::kUnusedSlot)
            boneColumns(skeleton, section.bones[i], entry);
        else
            std::fill(entry, entry + 12, 0.0f);
    }
}

void RcRenderer::drawSkinnedSection(RcDrawEntry& entry, RcShader& shader, RcQueuedDraw& item)
{
    if (!isEnabled())
        return;
    // Unchecked like the cast in the static draw: the item's callback has to be a skinned model
    // section.
    const auto& section = static_cast<const RcSkinnedModelSection&>(*item.callback);
    const int32_t vertexCount = static_cast<int32_t>(section.lastVertex) - section.firstVertex + 1;
    const int32_t triangleCount =
        static_cast<int32_t>(section.lastTriangle) - section.firstTriangle + 1;
    RcVertexBuffer* buffer = m_skinnedBuffer;
    // The same fit tests as for static sections, but with neither the frustum test nor the
    // overdraw switch.
    if (vertexCount <= 0 || triangleCount <= 0 || !buffer || !buffer->vertexBuffer() ||
        !section.range || !section.indexBuffer || !section.indexBuffer->isValid() ||
        section.firstVertex + static_cast<uint32_t>(vertexCount) > section.range->count ||
        (static_cast<uint32_t>(section.lastTriangle) + 1) * 3 > section.indexBuffer->indexCount())
        return;

    const GsSkeleton* skeleton = entry.skeleton;
    int32_t effect;
    // A section bound to one bone sends a single matrix of 12 floats; any other sends the whole
    // palette. Both go under the same constant name but to different effects, so the calls below
    // must use the effect chosen here.
    if (section.singleBone != RcSkinnedModelSection::kUnusedSlot)
    {
        effect = RcDevice::kSingleBonedLit;
        RcDeviceCalls::setDeclaration(effect);
        RcDeviceCalls::setEffectTechnique(effect, "VsSingleBonedLit");
        float bone[12];
        boneColumns(skeleton, section.singleBone, bone);
        RcDeviceCalls::setEffectFloats(effect, "g_m4Skinning", bone, 12);
    }
    else
    {
        effect = RcDevice::kMultiBonedLit;
        RcDeviceCalls::setDeclaration(effect);
        RcDeviceCalls::setEffectTechnique(effect, "VsMultiBonedLit");
        float palette[RcSkinnedModelSection::kPaletteSize * 12];
        skinningPalette(section, skeleton, palette);
        RcDeviceCalls::setEffectFloats(effect, "g_m4Skinning", palette,
                                       RcSkinnedModelSection::kPaletteSize * 12);
    }
    RcDeviceCalls::setEffectFloats(effect, "g_fNumbers", kNumbers, 4);
    RcDeviceCalls::setEffectMatrix(effect, "g_m4LocalToScreen", m_localToScreen);

    static const char* const kVectorNames[4] = {"g_v4LightVector0", "g_v4LightVector1",
                                                "g_v4LightVector2", "g_v4LightVector3"};
    static const char* const kDiffuseNames[4] = {"g_v4LightDiffuse0", "g_v4LightDiffuse1",
                                                 "g_v4LightDiffuse2", "g_v4LightDiffuse3"};
    // Collects the ambient part of the lights over the loop and is sent once, after the entry's
    // own ambient has been added.
    float ambient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Each slot is sent, also an empty one: its zeros replace the light that an earlier section
    // may have left in the effect. The two name tables hold four names, so kLightCount must not go
    // above that.
    for (int i = 0; i < RcDrawEntry::kLightCount; ++i)
    {
        const GsLight* light = entry.lights[i];
        float vector[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        float diffuse[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (light)
        {
            BcVector3 direction = {0.0f, 0.0f, 0.0f};
            float intensity = 0.0f;
            if (light->type == GsLight::kDirectional)
            {
                // For a directional light the position field holds the direction of the light's
                // travel. Turning it around makes it point towards the light, as the point-light
                // branch does.
                direction = light->position * -1.0f;
                intensity = 1.0f;
            }
            else if (light->type == GsLight::kPoint)
            {
                // Measured from the section's centre, so one direction and one intensity serve all
                // of its vertices.
                const BcVector3 d =
                    light->position - (translationOf(entry.transform) + section.centre);
                direction = d.normalised();
                // A light without range lights at the least intensity.
                intensity = 0.03125f;
                if (light->radius > 0.0f)
                {
                    // The strength falls with the square of the remaining distance: radius 10 at
                    // distance 5 gives 0.5, squared 0.25. At or beyond the radius fall is 0 and
                    // the lower limit of 0.03125 takes over.
                    const float fall = std::max(0.0f, (light->radius - d.length()) / light->radius);
                    intensity = std::max(0.03125f, fall * fall);
                }
            }
            // Turned into the model's space, as the fog plane is, before it goes to the effect. A
            // light of another type still has zero direction and intensity here and adds no
            // colour.
            direction.rotateByTransposed(entry.transform);
            vector[0] = direction.x;
            vector[1] = direction.y;
            vector[2] = direction.z;
            vector[3] = 1.0f;
            intensity *= light->brightness;
            for (int c = 0; c < 4; ++c)
            {
                diffuse[c] = light->diffuseColour().element(c) * intensity;
                // A light's ambient colour fades with the same intensity and brightness as its
                // diffuse colour.
                ambient[c] += light->ambientColour.element(c) * intensity;
            }
        }
        RcDeviceCalls::setEffectFloats(effect, kVectorNames[i], vector, 4);
        RcDeviceCalls::setEffectFloats(effect, kDiffuseNames[i], diffuse, 4);
    }
    // The entry's ambient is added outside the light loop, so it counts in full even when no light
    // is set.
    for (int c = 0; c < 4; ++c)
        ambient[c] += entry.ambientColour.element(c);
    RcDeviceCalls::setEffectFloats(effect, "g_v4LightAmbient", ambient, 4);

    const uint32_t startIndex = static_cast<uint32_t>(section.firstTriangle) * 3;
    RcLayerContext& context = layerContextOf(shader, item);
    if (item.context)
        shader.updateLayers(shader.time(), item.context);
    // Forgets the wave positions of the section drawn before, as the static draw does.
    m_deformedValid = 0;
    const RcVertex* source = buffer->vertexAt(section.range, section.firstVertex);
    for (uint32_t d = 0; d < shader.layerCount(); ++d)
    {
        RcShaderLayer& layer = *shader.layerAt(d);
        resetLayerStates();
        const RcLayerState* state = drawnState(layer, context, d);
        if (!state)
            continue;
        applyLayerStates(shader, layer, *state);
        // The layer colour goes in unmixed, since ambient light has already been sent as
        // g_v4LightAmbient.
        setLayerConstants(effect, entry, shader, d, layer.colourMultiply);
        if (!drawSectionLayer(shader, layer, effect, source, *buffer,
                              section.range->first + section.firstVertex, section.indexBuffer,
                              static_cast<uint32_t>(vertexCount), startIndex,
                              static_cast<uint32_t>(triangleCount)))
            continue;
        ++m_statistics.skinnedDraws;
        m_statistics.skinnedTriangles += triangleCount;
    }
}

void RcRenderer::drawFreeformBatch(RcDrawEntry& entry, RcShader& shader, RcQueuedDraw& item)
{
    if (!isEnabled())
        return;
    // Unchecked as well: the callback must be a freeform batch.
    const auto& batch = static_cast<const RcFreeformBatch&>(*item.callback);
    const RcDynamicVertexBuffer* buffer = RcFreeformBatcher::instance()->state()->buffer.get();
    if (!buffer || !buffer->vertexBuffer() || batch.triangleCount == 0)
        return;
    RcLayerContext& context = layerContextOf(shader, item);
    const int32_t effect = RcDevice::kFreeForm;
    // Bound once for the whole batch, because the layers read different stretches of one buffer.
    setStream(buffer->vertexBuffer());
    RcDeviceCalls::setDeclaration(effect);
    RcDeviceCalls::setEffectTechnique(effect, "VsFreeForm");
    RcStateCache::instance()->setRenderState(RenderState::fogEnable, 0);
    RcDeviceCalls::setEffectFloats(effect, "g_fNumbers", kNumbers, 4);
    RcDeviceCalls::setEffectMatrix(effect, "g_m4LocalToScreen", m_localToScreen);

    // The batch holds a copy of its triangles for each drawn layer, one after the other. With
    // first vertex 300 and 20 triangles, the copies start at 300, 360 and 420.
    uint32_t first = batch.firstVertex;
    const uint32_t perLayer = batch.triangleCount * 3;
    uint32_t drawn = 0;
    // Stops after layerCopies draws even if more layers are visible, because the vertices after
    // the last copy do not belong to this batch.
    for (uint32_t d = 0; d < shader.layerCount() && drawn < batch.layerCopies; ++d)
    {
        RcShaderLayer& layer = *shader.layerAt(d);
        resetLayerStates();
        const RcLayerState* state = drawnState(layer, context, d);
        if (!state)
            continue;
        applyLayerStates(shader, layer, *state);
        setLayerConstants(effect, entry, shader, d, layer.colourMultiply);
        RcDeviceCalls::beginEffect(effect);
        RcDeviceCalls::drawPrimitive(sys::PrimitiveType::triangleList, first, batch.triangleCount);
        RcDeviceCalls::endEffect(effect);
        ++m_statistics.freeformDraws;
        m_statistics.freeformTriangles += static_cast<int32_t>(batch.triangleCount);
        // Moves on only after a layer was drawn. A hidden layer takes no copy, so the next visible
        // one must start where this one ended.
        first += perLayer;
        ++drawn;
    }
}

void RcRenderer::logOncePerFrame(const char* message)
{
    // The mark is shared by all messages: the first one in a frame also silences different ones
    // after it until the frame number changes.
    if (m_lastLogFrame == m_frameNumber)
        return;
    m_lastLogFrame = m_frameNumber;
    // The text goes in as an argument, not as the format, so a percent sign in it is printed as it
    // stands.
    logMessage("%s", message);
}
