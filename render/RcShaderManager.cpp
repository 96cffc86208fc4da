/*
 * Loads shaders by file name and supplies the records a frame is drawn with. find returns a known
 * group or makes one, which readScript fills from a script or createDefaultShader from an image;
 * both put their shaders into the sorted list through insertSorted, and update then walks that
 * list. Separately, resetPools starts a frame's views and draw entries, and the static pending
 * flags decide whether newView and newDrawEntry append a record or reuse the last one. Each entry
 * stores the index of the view that was latest when it was handed out, so a view must exist before
 * its entries.
 */
#include "render/RcShaderManager.h"

#include "base/BcFile.h"
#include "base/BcGraphFactory.h"
#include "base/BcLog.h"
#include "base/BcLogText.h"
#include "base/BcTimer.h"
#include "base/BcTokeniser.h"
#include "render/RcFreeformBatcher.h"
#include "render/RcShader.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderLayer.h"

int32_t RcShaderManager::newEntryPending = 0;
int32_t RcShaderManager::newViewPending = 0;
uint32_t RcShaderManager::currentEntryIndex = 0;

RcShaderManager::RcShaderManager()
{
    resetPools();
    // Up to 32 entries can be appended without the storage moving, and clearing the pool in
    // resetPools keeps this capacity.
    m_drawEntries.reserve(32);
}

RcShaderManager::~RcShaderManager()
{
    // The shader list is emptied first, so the log that follows lists just the groups still in the
    // name map.
    shutdown();
    logContents();
}

// Makes different spellings share one key: "Textures\Wall.Shader" and "textures/wall.shader" both
// become the latter.
void RcShaderManager::normaliseShaderName(BcString& name)
{
    name.makeLower();
    name.replaceChar('\\', '/');
}

// ---- Groups and scripts

void RcShaderManager::find(const BcString& name, RcResourcePointer& pointer)
{
    BcString normalised(name);
    normaliseShaderName(normalised);
    if (RcShaderGroup* known = findGroup(normalised))
    {
        pointer.assign(known);
        return;
    }
    RcShaderGroup* group = new RcShaderGroup(normalised);
    // The caller's pointer takes the group before anything is read, so it holds a group even when
    // the script fails.
    pointer.assign(group);
    bool ok = true;
    if (fileExists(normalised))
    {
        BcTokeniser tokeniser(normalised);
        ok = readScript(tokeniser, group);
    }
    else
    {
        // The extension is exchanged for an image one: "textures/wall.shader" leads to
        // "textures/wall.tga".
        normalised.splitToLastPath();
        BcString image(lastPathDirectory());
        image.append(lastPathName());
        image.appendCString(".tga");
        createDefaultShader(image, group);
    }
    if (ok)
        return;
    // The reader's error keeps its lines (the file, the line read and its number, the
    // problem) in the log.
    const BcLogText reason = lastErrorText();
    logError(BcLogText()
                 .format("%s: Shader Error; ", normalised.c_str())
                 .append(reason)
                 .appendFormat("\n"));
    showErrorMessage("%s: Shader Error; %s", "Shader Error", normalised.c_str(), reason.c_str());
}

bool RcShaderManager::readScript(BcTokeniser& tokeniser, RcShaderGroup* group)
{
    while (!tokeniser.atEnd())
    {
        bool graphRead = true;
        // The graph factory is offered the line first. When it takes the line, graphRead tells
        // whether the graph was read; when it does not, the line's first token is a shader name.
        if (BcGraphFactory::instance()->create(tokeniser, *group, graphRead))
        {
            if (!graphRead)
                return false;
            continue;
        }
        BcString name = tokeniser.token(0);
        normaliseShaderName(name);
        if (RcShader* repeated = group->findShader(name))
        {
            // A name given twice ends the file: the rest is not read.
            group->add(repeated);
            // This counts as success, so find reports no error.
            return true;
        }
        auto* shader = new RcShader(name);
        tokeniser.nextLine();
        logMessage("    Parsing shader '%s'\n", name.c_str());
        if (!shader->parseBlock(tokeniser))
        {
            // The shader is in neither the list nor the group yet, so deleting it here leaves no
            // pointer to it in either.
            delete shader;
            return false;
        }
        // The sort order is read once, at insertion, so the block has to be parsed before this; a
        // later change of order does not move the shader.
        insertSorted(shader);
        group->add(shader);
    }
    return true;
}

RcShaderGroup* RcShaderManager::findGroup(const BcString& name) const
{
    RcShaderGroup* group = nullptr;
    m_groups.find(name, &group);
    return group;
}

RcShader* RcShaderManager::createDefaultShader(const BcString& imagePath, RcShaderGroup* group)
{
    logMessage("    Create default shader '%s'\n", imagePath.c_str());
    // The split parts are copied: file look-ups split paths of their own.
    imagePath.splitToLastPath();
    const BcString directory(lastPathDirectory());
    const BcString fileName(lastPathName());
    auto* shader = new RcShader(fileName);
    insertSorted(shader);
    // Without a group the shader is still in the sorted list.
    if (group)
        group->add(shader);
    auto* layer = new RcShaderLayer();
    layer->depthWrite = RcShaderLayer::kDepthWriteOn;
    shader->addLayer(layer);

    const BcString base = directory.concat(fileName);
    BcString image = base.concatCString(".tga");
    // The extension passed in does not matter, as the look-up starts again from the base name.
    // ".tm2" is the last resort and is used without checking that the file exists.
    if (!fileExists(image))
    {
        image = base.concatCString(".bmp");
        if (!fileExists(image))
            image = base.concatCString(".tm2");
    }
    layer->addMap(image.c_str());
    return shader;
}

void RcShaderManager::insertSorted(RcShader* shader)
{
    const uint32_t order = shader->sortOrder();
    for (BcList<RcShader*>::Iterator it = m_shaders.begin(); !it.atEnd(); ++it)
    {
        // Shaders of equal order end up newest first: a new 3 added to 1, 3, 3 goes directly after
        // the 1.
        if ((*it)->sortOrder() >= order)
        {
            m_shaders.insertBefore(it, shader);
            return;
        }
    }
    m_shaders.append(shader);
}

void RcShaderManager::remove(RcShader* shader)
{
    m_shaders.remove(shader);
}

void RcShaderManager::registerGroup(RcShaderGroup* group)
{
    if (!group->name().isEmpty())
        m_groups.insert(group->name(), group, 1);
}

void RcShaderManager::unregisterGroup(RcShaderGroup* group)
{
    // Only its own entry: a later group of the same name may have replaced it.
    if (findGroup(group->name()) == group)
        m_groups.remove(group->name());
}

// ---- The frame

void RcShaderManager::update(float time)
{
    // Stored before the loop, so that a shader clock based on the manager's time sees this frame's
    // value.
    m_gameTime = time;
    m_realTime = static_cast<float>(BcTimer::instance()->seconds());
    ++m_updateCount;
    for (RcShader* shader : m_shaders)
        shader->updateLayers(shader->time(), nullptr);
}

RcDrawEntry* RcShaderManager::newDrawEntry()
{
    // An open freeform batch draws with the entry and view current when it closes.
    if (RcFreeformBatcher::hasInstance())
        RcFreeformBatcher::instance()->flush();
    if (newEntryPending || m_drawEntries.empty())
    {
        newEntryPending = 0;
        m_drawEntries.emplace_back();
        currentEntryIndex = static_cast<uint32_t>(m_drawEntries.size() - 1);
    }
    // A reused entry passes through the same resets as a new one. Its transform is not among them
    // and keeps its value.
    RcDrawEntry& entry = m_drawEntries.back();
    entry.viewIndex = static_cast<int32_t>(m_views.size()) - 1;
    entry.fogEnabled = m_drawEntryDefaults.fogEnabled;
    entry.fogColour = m_drawEntryDefaults.fogColour;
    entry.fogStart = m_drawEntryDefaults.fogStart;
    entry.fogEnd = m_drawEntryDefaults.fogEnd;
    entry.ambientColour = {0.25f, 0.25f, 0.25f, 1.0f};
    for (GsLight*& light : entry.lights)
        light = nullptr;
    entry.spareLight = nullptr;
    entry.skeleton = nullptr;
    // The caller may now change the transform, so the cached identity answer no longer counts.
    m_identityCache = 2;
    return &entry;
}

RcView* RcShaderManager::newView()
{
    if (RcFreeformBatcher::hasInstance())
        RcFreeformBatcher::instance()->flush();
    if (newViewPending || m_views.empty())
    {
        newViewPending = 0;
        m_views.emplace_back();
        // Called after the view is appended so that the entry gets the new view's index. If no
        // entry is pending, the latest one is moved to this view.
        newDrawEntry();
    }
    return &m_views.back();
}

RcDrawEntry* RcShaderManager::resetPools()
{
    // The storage stays: the next frame fills the pools again without allocating.
    m_drawEntries.clear();
    m_views.clear();
    newViewPending = 1;
    newEntryPending = 1;
    newView();
    // newView has already appended entry 0 and cleared the flag, so this resets and returns that
    // same entry.
    return newDrawEntry();
}

RcView* RcShaderManager::currentView()
{
    return m_views.empty() ? nullptr : &m_views.back();
}

int RcShaderManager::latestEntryIsIdentity()
{
    if (m_drawEntries.empty())
        return 0;
    if (m_identityCache == 2)
        m_identityCache = m_drawEntries.back().transform == BcMatrix4::identity() ? 1 : 0;
    return m_identityCache == 1 ? 1 : 0;
}

// ---- Shutdown

void RcShaderManager::shutdown()
{
    m_shaders.clear();
    m_shutDown = true;
}

void RcShaderManager::logContents() const
{
    logMessage("[SHADERS]\n");
    int index = 0;
    for (RcShader* shader : m_shaders)
        logMessage("   %d: %s\n", index++, shader->name().c_str());
    logMessage("[SHADER GROUPS]\n");
    index = 0;
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it)
        logMessage("   %d: %s\n", index++, it.key().c_str());
}
