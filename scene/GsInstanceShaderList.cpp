/*
 * Gives a model instance its own set of layer contexts, copied from the shaders of a group, so
 * that it can animate apart from other instances. Position in the list is the link to the shader,
 * so contexts have to be added in shader order.
 */
#include "scene/GsInstanceShaderList.h"

#include "render/RcLayerContext.h"
#include "render/RcShader.h"
#include "render/RcShaderGroup.h"

GsInstanceShaderList::GsInstanceShaderList() = default;

// Defined here because destroying the unique_ptr entries needs the full RcLayerContext type, which
// the header only forward-declares.
GsInstanceShaderList::~GsInstanceShaderList() = default;

RcLayerContext* GsInstanceShaderList::add(RcLayerContext* context)
{
    // The context must not be null, since playAll and setAllLayerValues dereference every entry
    // untested.
    m_entries.emplace_back(context);
    return context;
}

uint32_t GsInstanceShaderList::addShaders(const RcShaderGroup* group)
{
    if (!group)
        return 0;
    for (uint32_t i = 0; i < group->shaderCount(); ++i)
        add(new RcLayerContext(group->shaderAt(i)->defaultLayerContext()));
    return group->shaderCount();
}

void GsInstanceShaderList::setPhase(uint32_t i, float seconds)
{
    // An index past the end gives null and the call does nothing.
    if (RcLayerContext* context = entry(i))
        context->timeOffset = seconds;
}

void GsInstanceShaderList::playAll(int32_t mode, float from, float to, float duration)
{
    for (const std::unique_ptr<RcLayerContext>& context : m_entries)
        context->playAnimation(-1, mode, from, to, duration);
}

void GsInstanceShaderList::setAllLayerValues(int32_t override, int32_t sourceFactor,
                                             int32_t destinationFactor)
{
    for (const std::unique_ptr<RcLayerContext>& context : m_entries)
        context->setLayerValues(-1, override, sourceFactor, destinationFactor);
}
