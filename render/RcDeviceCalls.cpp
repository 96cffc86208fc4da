/*
 * Forwards the renderer's draw, state and effect calls to whatever device and effects RcDevice
 * holds at that moment. Each wrapper looks its target up anew, returns sys::kGpuInvalidCall when
 * there is none, and otherwise passes the device's result through report(). The exceptions are
 * beginEffect() and endEffect(), which drop the results. The only state kept here is the count of
 * live vertex buffers, which createVertexBuffer() and release() must keep in step.
 */
#include "render/RcDeviceCalls.h"

#include "base/BcLog.h"
#include "base/BcMatrix4.h"
#include "base/BcPlane.h"
#include "render/RcDevice.h"
#include "sys/gpu/GpuDevice.h"

namespace
{

// Not cached, because a second init() replaces the device; null before the first init() and after
// shutdown().
sys::GpuDevice* currentDevice()
{
    return RcDevice::instance()->device();
}

sys::GpuEffect* effectAt(int32_t index)
{
    return RcDevice::instance()->effect(index);
}

// Copies row by row without transposing: the y of row 3 ends up in m[3][1].
sys::Matrix4 deviceMatrix(const BcMatrix4& matrix)
{
    sys::Matrix4 out;
    for (int r = 0; r < 4; ++r)
    {
        const BcVector4& row = matrix.row(r);
        out.m[r][0] = row.x;
        out.m[r][1] = row.y;
        out.m[r][2] = row.z;
        out.m[r][3] = row.w;
    }
    return out;
}

} // namespace

// Only negative codes count as failures here, so a result of 1 passes silently, whereas
// checkResult() would log it and give 0.
int RcDeviceCalls::report(int result)
{
    if (result < 0)
        logMessage("D3D_ERROR [%d]\n", result);
    return result;
}

int32_t RcDeviceCalls::checkResult(int result, const char* /*description*/)
{
    if (result == 0)
        return 1;
    logMessage("D3D_ERROR [%d]\n", result);
    return 0;
}

// ---- Vertex buffers

int RcDeviceCalls::createVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, sys::Pool pool,
                                      sys::GpuVertexBuffer** holder)
{
    sys::GpuDevice* device = currentDevice();
    if (!device || !holder)
        return sys::kGpuInvalidCall;
    const int result = report(device->createVertexBuffer(length, usage, fvf, pool, holder));
    // Uses the same success test as report(), so a buffer is counted exactly when no error was
    // logged. On failure the holder is emptied, which makes a later release() a no-op and keeps
    // the count right.
    if (result >= 0)
        ++instance()->m_liveVertexBuffers;
    else
        *holder = nullptr;
    return result;
}

// Needs no device, so buffers can still be given back after RcDevice::shutdown(). The count drops
// for whatever buffer is passed, so hand in only those made by createVertexBuffer().
void RcDeviceCalls::release(sys::GpuVertexBuffer** holder)
{
    if (!holder || !*holder)
        return;
    sys::releaseAndClear(*holder);
    --instance()->m_liveVertexBuffers;
}

// ---- Device

int RcDeviceCalls::setFvf(uint32_t fvf)
{
    sys::GpuDevice* device = currentDevice();
    return device ? report(device->setFvf(fvf)) : sys::kGpuInvalidCall;
}

int RcDeviceCalls::setDeclaration(int32_t index)
{
    sys::GpuDevice* device = currentDevice();
    // A missing declaration is not caught here as a missing effect is: null goes on to the device,
    // and its answer is what gets reported.
    return device ? report(device->setVertexDeclaration(RcDevice::instance()->declaration(index)))
                  : sys::kGpuInvalidCall;
}

int RcDeviceCalls::drawIndexedPrimitive(sys::PrimitiveType type, int32_t baseVertex,
                                        uint32_t minIndex, uint32_t vertexCount,
                                        uint32_t startIndex, uint32_t primitiveCount)
{
    sys::GpuDevice* device = currentDevice();
    return device ? report(device->drawIndexedPrimitive(type, baseVertex, minIndex, vertexCount,
                                                        startIndex, primitiveCount))
                  : sys::kGpuInvalidCall;
}

int RcDeviceCalls::drawPrimitive(sys::PrimitiveType type, uint32_t startVertex,
                                 uint32_t primitiveCount)
{
    sys::GpuDevice* device = currentDevice();
    return device ? report(device->drawPrimitive(type, startVertex, primitiveCount))
                  : sys::kGpuInvalidCall;
}

int RcDeviceCalls::drawPrimitiveUp(sys::PrimitiveType type, uint32_t primitiveCount,
                                   const void* vertices, uint32_t stride)
{
    sys::GpuDevice* device = currentDevice();
    return device ? report(device->drawPrimitiveUp(type, primitiveCount, vertices, stride))
                  : sys::kGpuInvalidCall;
}

// ---- Effects

int RcDeviceCalls::setTransform(sys::TransformType type, const BcMatrix4& matrix)
{
    sys::GpuDevice* device = RcDevice::instance()->device();
    return device ? report(device->setTransform(type, deviceMatrix(matrix)))
                  : sys::kGpuInvalidCall;
}

int RcDeviceCalls::setEffectTechnique(int32_t effect, const char* technique)
{
    sys::GpuEffect* e = effectAt(effect);
    return e ? report(e->setTechnique(technique)) : sys::kGpuInvalidCall;
}

int RcDeviceCalls::setEffectMatrix(int32_t effect, const char* parameter, const BcMatrix4& matrix)
{
    sys::GpuEffect* e = effectAt(effect);
    return e ? report(e->setMatrix(parameter, deviceMatrix(matrix))) : sys::kGpuInvalidCall;
}

int RcDeviceCalls::setEffectFloats(int32_t effect, const char* parameter, const float* values,
                                   uint32_t count)
{
    sys::GpuEffect* e = effectAt(effect);
    return e ? report(e->setFloatArray(parameter, values, count)) : sys::kGpuInvalidCall;
}

int RcDeviceCalls::setEffectFloat(int32_t effect, const char* parameter, float value)
{
    sys::GpuEffect* e = effectAt(effect);
    return e ? report(e->setFloat(parameter, value)) : sys::kGpuInvalidCall;
}

int RcDeviceCalls::setEffectPlane(int32_t effect, const char* parameter, const BcPlane& plane)
{
    // The parameter receives the plane as a, b, c, d in this order; setEffectFloats() does the
    // lookup and the reporting.
    const float values[4] = {plane.a, plane.b, plane.c, plane.d};
    return setEffectFloats(effect, parameter, values, 4);
}

void RcDeviceCalls::beginEffect(int32_t effect)
{
    sys::GpuEffect* e = effectAt(effect);
    if (!e)
        return;
    uint32_t passes = 0;
    // The pass count is received only because begin() asks for somewhere to write it; pass 0 is
    // opened whatever it says.
    e->begin(&passes, 0);
    e->beginPass(0);
}

// Mirrors beginEffect() with the same index: the pass is closed before the effect. Keep the pair
// within one frame, since a reset inside present() replaces the effects.
void RcDeviceCalls::endEffect(int32_t effect)
{
    sys::GpuEffect* e = effectAt(effect);
    if (!e)
        return;
    e->endPass();
    e->end();
}
