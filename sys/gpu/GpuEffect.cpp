#include "sys/gpu/GpuEffect.h"

#include "sys/gpu/GpuDevice.h"

#include <cstring>

namespace sys
{

constexpr size_t kMaxParameters = 32;

GpuEffect::GpuEffect(GpuDevice* device, const char* name)
    : GpuResource(Pool::managed, nullptr), device_(device), name_(name)
{
    device_->addRef();
    parameters_.reserve(kMaxParameters);
}

GpuEffect::~GpuEffect()
{
    if (passOpen_)
        endPass();
    device_->release();
}

const float* GpuEffect::declare(const char* parameter, uint32_t size)
{
    if (parameters_.size() == kMaxParameters)
        return nullptr;
    parameters_.push_back({parameter, std::vector<float>(size, 0.0f)});
    return parameters_.back().values.data();
}

GpuEffect::Parameter* GpuEffect::find(const char* parameter)
{
    if (!parameter)
        return nullptr;
    for (Parameter& p : parameters_)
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
    return technique && name_ == technique ? kGpuOk : kGpuInvalidCall;
}

int GpuEffect::setMatrix(const char* parameter, const Matrix4& matrix)
{
    Parameter* p = find(parameter);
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
    if (begun_)
        return kGpuInvalidCall;
    begun_ = true;
    if (passes)
        *passes = 1;
    return kGpuOk;
}

int GpuEffect::beginPass(uint32_t pass)
{
    if (!begun_ || passOpen_ || pass != 0)
        return kGpuInvalidCall;
    passOpen_ = true;
    device_->getRenderState(RenderState::cullMode, &savedCullMode_);
    device_->setRenderState(RenderState::cullMode, static_cast<uint32_t>(Cull::none));
    device_->setVertexProgram(this);
    return kGpuOk;
}

int GpuEffect::endPass()
{
    if (!passOpen_)
        return kGpuInvalidCall;
    passOpen_ = false;
    device_->setVertexProgram(nullptr);
    device_->setRenderState(RenderState::cullMode, savedCullMode_);
    return kGpuOk;
}

int GpuEffect::end()
{
    if (!begun_)
        return kGpuInvalidCall;
    if (passOpen_)
        endPass();
    begun_ = false;
    return kGpuOk;
}

} // namespace sys
