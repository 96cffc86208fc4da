/*
 * Keeps the list of samplers that are read together. Samplers add themselves when constructed and
 * remove themselves when destroyed; the list holds bare pointers and does not delete the samplers
 * it names.
 */
#pragma once

#include "base/BcList.h"
#include "base/BcSingletonObject.h"

class GsValueSampler;

// The value samplers, sampled once a frame in list order.
class GsValueSamplerManager : public BcSingletonObject<GsValueSamplerManager>
{
    BC_DECLARE_CLASS(GsValueSamplerManager, BcSingletonObject<GsValueSamplerManager>)

public:
    GsValueSamplerManager() = default;
    ~GsValueSamplerManager() override = default;

    void add(GsValueSampler* sampler) { m_samplers.append(sampler); }
    void remove(GsValueSampler* sampler) { m_samplers.remove(sampler); }
    int32_t count() const { return m_samplers.count(); }

    void sampleAll();

private:
    BcList<GsValueSampler*> m_samplers;
};
