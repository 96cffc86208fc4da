#include "base/BcResourceManager.h"

#include "base/BcLog.h"
#include "base/BcResource.h"
#include "base/BcResourceRequest.h"

#include <algorithm>

BcResourceManager::BcResourceManager()
{
    m_levels.reserve(256);
    m_requests.reserve(256);
}

BcResourceManager::~BcResourceManager()
{
    while (!m_levels.empty())
        popLevel();
    std::vector<BcResourceRequest*> pending;
    pending.swap(m_requests);
    for (BcResourceRequest* request : pending)
        delete request;
}

void BcResourceManager::pushLevel()
{
    m_levels.emplace_back();
}

void BcResourceManager::popLevel()
{
    if (m_levels.empty())
    {
        logError("BcResourceManager: popLevel with no resource level open\n");
        return;
    }
    // Taken off the stack first, so that a destructor that looks resources up does not
    // find the ones being deleted.
    Level level = std::move(m_levels.back());
    m_levels.pop_back();
    // The top level's resources are the last of their names in the index.
    for (auto it = level.rbegin(); it != level.rend(); ++it)
        unindex(*it);
    deleteLevel(level);
}

void BcResourceManager::unindex(BcResource* resource)
{
    const auto named = m_byName.find(resource->name());
    if (named == m_byName.end())
        return;
    std::vector<BcResource*>& held = named->second;
    if (!held.empty() && held.back() == resource)
        held.pop_back();
    else
        held.erase(std::remove(held.begin(), held.end(), resource), held.end());
    if (held.empty())
        m_byName.erase(named);
}

void BcResourceManager::deleteLevel(Level& level)
{
    for (BcResource* resource : level)
        delete resource;
    level.clear();
}

void BcResourceManager::addResource(BcResource* resource)
{
    if (!resource)
        return;
    if (m_levels.empty())
    {
        logError("BcResourceManager: resource \"%s\" added with no level open; "
                 "opening one to hold it\n",
                 resource->name().c_str());
        pushLevel();
    }
    m_levels.back().push_back(resource);
    // Added last to the top level: the last of its name in search order.
    m_byName[resource->name()].push_back(resource);
}

void BcResourceManager::removeResource(BcResource* resource)
{
    if (!resource)
        return;
    // Unlinked from every level that holds it, so no later pop deletes it again.
    for (Level& level : m_levels)
        level.erase(std::remove(level.begin(), level.end(), resource), level.end());
    unindex(resource);
    delete resource;
}

BcResource* BcResourceManager::find(const BcString& name) const
{
    const auto named = m_byName.find(name);
    return named == m_byName.end() ? nullptr : named->second.front();
}

void BcResourceManager::addRequest(BcResourceRequest* request)
{
    if (request)
        m_requests.push_back(request);
}

void BcResourceManager::forgetRequest(BcResourceRequest* request)
{
    std::replace(m_requests.begin(), m_requests.end(), request,
                 static_cast<BcResourceRequest*>(nullptr));
}

void BcResourceManager::loadRequested()
{
    // The array is read again at every step: requests made by a load join this pass.
    for (std::size_t i = 0;; ++i)
    {
        if (m_passHook)
            m_passHook();
        if (i >= m_requests.size())
            break;
        if (m_requests[i])
            m_requests[i]->load();
    }
    std::vector<BcResourceRequest*> done;
    done.swap(m_requests);
    m_requests.reserve(256);
    for (BcResourceRequest* request : done)
        delete request;
}

std::size_t BcResourceManager::memoryUsed() const
{
    std::size_t total = 0;
    for (const Level& level : m_levels)
    {
        for (const BcResource* resource : level)
            total += resource->sizeOf();
    }
    return total;
}

void BcResourceManager::listResources() const
{
    for (std::size_t i = 0; i < m_levels.size(); ++i)
    {
        for (const BcResource* resource : m_levels[i])
            logMessage("resource level %zu: \"%s\" (%zu bytes)", i, resource->name().c_str(),
                       resource->sizeOf());
    }
}
