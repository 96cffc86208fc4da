#pragma once

#include "base/BcSingletonObject.h"
#include "sys/gpu/GpuTypes.h"

#include <cstdint>

class BcMatrix4;
class BcPlane;

namespace sys
{
class GpuVertexBuffer;
}

// Thin wrappers of the renderer's device and effect calls on RcDevice's device and effects.
// A call that fails writes "D3D_ERROR [%d]" with the device's code to the log and the frame
// goes on. Without a device, or for an effect that does not exist (its creation failed and
// was reported then), a call does nothing and returns sys::kGpuInvalidCall unreported.
// Effects are named by RcDevice's effect index. Results are the device's: 0 or negative.
// Main thread only.
class RcDeviceCalls : public BcSingletonObject<RcDeviceCalls>
{
    BC_DECLARE_CLASS(RcDeviceCalls, BcSingletonObject<RcDeviceCalls>)

public:
    // Creates a vertex buffer into the holder; success counts one more live buffer.
    static int createVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, sys::Pool pool,
                                  sys::GpuVertexBuffer** holder);
    // Releases the holder's buffer, clears the holder and counts one buffer less; nothing for
    // an empty holder.
    static void release(sys::GpuVertexBuffer** holder);
    // Vertex buffers created through createVertexBuffer and not yet released.
    static int32_t liveVertexBuffers() { return instance()->m_liveVertexBuffers; }

    static int setFvf(uint32_t fvf);
    // A fixed-function transform.
    static int setTransform(sys::TransformType type, const BcMatrix4& matrix);
    // Makes RcDevice's declaration `index` current.
    static int setDeclaration(int32_t index);
    static int drawIndexedPrimitive(sys::PrimitiveType type, int32_t baseVertex, uint32_t minIndex,
                                    uint32_t vertexCount, uint32_t startIndex,
                                    uint32_t primitiveCount);
    static int drawPrimitive(sys::PrimitiveType type, uint32_t startVertex,
                             uint32_t primitiveCount);
    // vertices: the caller's memory, read during the call.
    static int drawPrimitiveUp(sys::PrimitiveType type, uint32_t primitiveCount,
                               const void* vertices, uint32_t stride);

    static int setEffectTechnique(int32_t effect, const char* technique);
    static int setEffectMatrix(int32_t effect, const char* parameter, const BcMatrix4& matrix);
    static int setEffectFloats(int32_t effect, const char* parameter, const float* values,
                               uint32_t count);
    static int setEffectFloat(int32_t effect, const char* parameter, float value);
    // Four floats: the plane's normal x, y, z and its distance.
    static int setEffectPlane(int32_t effect, const char* parameter, const BcPlane& plane);
    // Opens pass 0 of the effect; closes it again. Failures are not looked at.
    static void beginEffect(int32_t effect);
    static void endEffect(int32_t effect);

    // 1 for a result of 0; any other result, also a positive one, is logged and gives 0. The
    // description is for the reader of the code; it is not printed.
    static int32_t checkResult(int result, const char* description);

private:
    // Logs a negative result; returns it.
    static int report(int result);

    int32_t m_liveVertexBuffers = 0;
};
