/*
 * Stores an effect's named float parameters and switches the device to its vertex program while a
 * pass is open. Calls nest as begin, beginPass, endPass, end; one out of turn returns
 * kGpuInvalidCall and changes nothing. Opening the pass replaces the device's vertex program and
 * cull mode, and closing it clears the program and restores the cull mode.
 */
#include "sys/gpu/GpuEffect.h"

#include "sys/gpu/GpuDevice.h"

#include <cstring>

namespace sys
{

constexpr size_t kMaxParameters = 32;

GpuEffect::GpuEffect(GpuDevice* device, const char* name)
    : GpuResource(Pool::managed, nullptr), m_device(device), m_name(name)
{
    m_device->addRef();
    // declare stops at this capacity, so the entries are never moved by a growing vector.
    m_parameters.reserve(kMaxParameters);
}

GpuEffect::~GpuEffect()
{
    // endPass still uses the device, so it has to run before the reference is released.
    if (m_passOpen)
        endPass();
    m_device->release();
}

const float* GpuEffect::declare(const char* parameter, uint32_t size)
{
    if (m_parameters.size() == kMaxParameters)
        return nullptr;
    m_parameters.push_back({parameter, std::vector<float>(size, 0.0f)});
    return m_parameters.back().values.data();
}

GpuEffect::Parameter* GpuEffect::find(const char* parameter)
{
    if (!parameter)
        return nullptr;
    // The first match wins, so a second parameter declared under the same name could not be
    // reached.
    for (Parameter& p : m_parameters)
        if (p.name == parameter)
            return &p;
    return nullptr;
}

const GpuEffect::Parameter* GpuEffect::find(const char* parameter) const
{
    return const_cast<GpuEffect*>(this)->find(parameter);
}

int GpuEffect::setTechnique(const char* technique)
{
    // Nothing is stored: the call only confirms that the name is the effect's own.
    return technique && m_name == technique ? kGpuOk : kGpuInvalidCall;
}

int GpuEffect::setMatrix(const char* parameter, const Matrix4& matrix)
{
    Parameter* p = find(parameter);
    // A parameter of fewer than 16 floats is refused rather than partly filled; in a larger one
    // the floats after the first 16 stay as they are.
    if (!p || p->values.size() < 16)
        return kGpuInvalidCall;
    std::memcpy(p->values.data(), matrix.m, sizeof(float) * 16);
    return kGpuOk;
}

int GpuEffect::setFloatArray(const char* parameter, const float* values, uint32_t count)
{
    Parameter* p = find(parameter);
    if (!p || !values)
        return kGpuInvalidCall;
    // A shorter array leaves the tail untouched: 4 floats into a parameter of 16 change only the
    // first 4.
    const size_t n = count < p->values.size() ? count : p->values.size();
    std::memcpy(p->values.data(), values, sizeof(float) * n);
    return kGpuOk;
}

int GpuEffect::setFloat(const char* parameter, float value)
{
    return setFloatArray(parameter, &value, 1);
}

int GpuEffect::getFloatArray(const char* parameter, float* values, uint32_t count) const
{
    const Parameter* p = find(parameter);
    if (!p || !values)
        return kGpuInvalidCall;
    const size_t n = count < p->values.size() ? count : p->values.size();
    std::memcpy(values, p->values.data(), sizeof(float) * n);
    return kGpuOk;
}

int GpuEffect::begin(uint32_t* passes, uint32_t)
{
    if (m_begun)
        return kGpuInvalidCall;
    m_begun = true;
    if (passes)
        *passes = 1;
    return kGpuOk;
}

int GpuEffect::beginPass(uint32_t pass)
{
    if (!m_begun || m_passOpen || pass != 0)
        return kGpuInvalidCall;
    m_passOpen = true;
    // Saved before it is overwritten; a cull mode set by others during the pass is lost when
    // endPass restores this one.
    m_device->getRenderState(RenderState::cullMode, &m_savedCullMode);
    m_device->setRenderState(RenderState::cullMode, static_cast<uint32_t>(Cull::none));
    m_device->setVertexProgram(this);
    return kGpuOk;
}

int GpuEffect::endPass()
{
    if (!m_passOpen)
        return kGpuInvalidCall;
    m_passOpen = false;
    m_device->setVertexProgram(nullptr);
    m_device->setRenderState(RenderState::cullMode, m_savedCullMode);
    return kGpuOk;
}

int GpuEffect::end()
{
    if (!m_begun)
        return kGpuInvalidCall;
    if (m_passOpen)
        endPass();
    m_begun = false;
    return kGpuOk;
}

} // namespace sys
