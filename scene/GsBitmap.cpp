#include "scene/GsBitmap.h"

#include "render/RcShaderGroup.h"
#include "render/RcShaderManager.h"

GsBitmap::~GsBitmap()
{
    m_shaders.assign(nullptr);
}

BcString GsBitmap::shaderFileName(const BcString& name)
{
    name.splitToLastPath();
    BcString file(lastPathDirectory());
    file.append(lastPathName());
    file.appendCString(".shader");
    return file;
}

int32_t GsBitmap::loadShaders(const BcString& name)
{
    const BcString file = shaderFileName(name);
    RcShaderManager* shaders = RcShaderManager::instance();
    BcString normalised(file);
    RcShaderManager::normaliseShaderName(normalised);
    // A group emptied by releaseShaders stays registered while anyone holds it; finding it
    // again would give back the empty group, so it leaves the name map and the file is read.
    if (RcShaderGroup* stale = shaders->findGroup(normalised); stale && stale->shaderCount() == 0)
        shaders->unregisterGroup(stale);
    m_shaders.assign(nullptr);
    shaders->find(file, m_shaders);
    return 1;
}

void GsBitmap::releaseShaders()
{
    if (m_shaders)
        m_shaders->clear();
}

RcShader* GsBitmap::currentShader() const
{
    if (!m_shaders || m_current < 0 || static_cast<uint32_t>(m_current) >= m_shaders->shaderCount())
        return nullptr;
    return m_shaders->shaderAt(static_cast<uint32_t>(m_current));
}

bool GsBitmap::isEmpty() const
{
    return !m_shaders || m_shaders->shaderCount() == 0;
}
