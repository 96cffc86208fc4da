/*
 * Walks the sampler list and has each entry take a reading.
 */
#include "world/GsValueSamplerManager.h"

#include "world/GsValueSampler.h"

void GsValueSamplerManager::sampleAll()
{
    for (auto it = m_samplers.begin(); !it.atEnd(); ++it)
        (*it)->sample();
}
