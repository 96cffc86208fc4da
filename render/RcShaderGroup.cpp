/*
 * Keeps a counted list of shaders and ties its own lifetime to the manager's registry: registered
 * on construction, unregistered on destruction before the shaders go. Each list entry stands for
 * one reference, so every change to the list pairs with an addRef or a release.
 */
#include "render/RcShaderGroup.h"

#include "render/RcShader.h"
#include "render/RcShaderManager.h"

RcShaderGroup::RcShaderGroup(const BcString& name) : m_name(name)
{
    RcShaderManager::instance()->registerGroup(this);
}

RcShaderGroup::~RcShaderGroup()
{
    // The group may outlive the manager; then there is no map to leave.
    if (RcShaderManager::hasInstance())
        RcShaderManager::instance()->unregisterGroup(this);
    clear();
}

void RcShaderGroup::add(RcShader* shader)
{
    shader->addRef();
    m_shaders.push_back(shader);
}

void RcShaderGroup::removeEntry(uint32_t index)
{
    if (index >= m_shaders.size())
        return;
    RcShader* shader = m_shaders[index];
    // Erased before the release, so the list never holds a pointer to a shader that the release
    // destroyed.
    m_shaders.erase(m_shaders.begin() + index);
    shader->release();
}

bool RcShaderGroup::replaceEntry(uint32_t index, RcShader* shader)
{
    if (index >= m_shaders.size() || !shader)
        return false;
    // The new one is held first: it may be the entry it replaces.
    shader->addRef();
    RcShader* old = m_shaders[index];
    m_shaders[index] = shader;
    old->release();
    return true;
}

RcShader* RcShaderGroup::findShader(const BcString& name, uint32_t* index) const
{
    for (uint32_t i = 0; i < m_shaders.size(); ++i)
    {
        if (m_shaders[i]->name().compareNoCaseTo(name) != 0)
            continue;
        if (index)
            *index = i;
        return m_shaders[i];
    }
    return nullptr;
}

void RcShaderGroup::clear()
{
    // Taken out first: releasing a shader may run code that looks at this group.
    std::vector<RcShader*> shaders;
    shaders.swap(m_shaders);
    for (RcShader* shader : shaders)
        shader->release();
}
