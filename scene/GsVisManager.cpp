#include "scene/GsVisManager.h"

#include "base/BcConsole.h"
#include "base/BcFrustum.h"
#include "base/BcVector2.h"
#include "scene/GsCamera.h"
#include "scene/GsCullable.h"
#include "scene/GsVisCommand.h"
#include "scene/GsVisZone.h"

#include <algorithm>

GsVisManager::GsVisManager()
{
    mainList.reserve(kListCapacity);
    reflectionList.reserve(kListCapacity);
    viewProjection.setIdentity();
}

GsVisManager::~GsVisManager() = default;

void GsVisManager::beginView(int32_t list, GsVisZone* startZone, GsCamera* viewCamera)
{
    // The console takes the command once it exists; the console owns it from then on.
    if (!m_commandRegistered && BcConsole::instance())
    {
        BcConsole::instance()->registerCommand(new GsVisCommand());
        m_commandRegistered = true;
    }
    camera = viewCamera;
    if (camera)
    {
        const BcMatrix4 view = camera->transform().inverse();
        viewProjection = view.multiply(camera->projection());
    }
    currentList = list == 1 ? 1 : 0;
    ++viewCount;
    std::vector<GsCullable*>& collected = listAt(currentList);
    collected.clear();
    GsVisZone::beginViewWalks();
    // A view with no start zone (a level without a current zone) walks nothing.
    if (startZone && camera)
        startZone->walk(camera->viewVolume(), BcVector2(-1.0f, -1.0f), BcVector2(1.0f, 1.0f),
                        true);
    for (GsCullable* cullable : alwaysVisible)
        if (cullable->enabled == 1)
            collected.push_back(cullable);
}

int32_t GsVisManager::drawList(int32_t list)
{
    currentList = list == 1 ? 1 : 0;
    std::vector<GsCullable*>& entries = listAt(currentList);
    GsVisZone* previous = nullptr;
    // The count is read afresh: drawing may append.
    for (size_t i = 0; i < entries.size(); ++i)
    {
        GsCullable* cullable = entries[i];
        if (cullable->zone != previous)
        {
            previous = cullable->zone;
            if (previous)
                previous->beginDraw();
        }
        cullable->draw();
    }
    return static_cast<int32_t>(entries.size());
}

void GsVisManager::addAlwaysVisible(GsCullable* cullable)
{
    alwaysVisible.push_back(cullable);
}

void GsVisManager::removeAlwaysVisible(GsCullable* cullable)
{
    alwaysVisible.erase(std::remove(alwaysVisible.begin(), alwaysVisible.end(), cullable),
                        alwaysVisible.end());
}

void GsVisManager::addToCurrentList(GsCullable* cullable)
{
    // The list grows when full rather than writing past its end.
    listAt(currentList).push_back(cullable);
}
