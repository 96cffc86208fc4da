#pragma once

#include "base/BcNoCaseKey.h"
#include "base/BcSingletonObject.h"
#include "base/BcString.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

class BcResource;
class BcResourceRequest;

// Owns the loaded resources, level by level, and runs the deferred loads.
//
// A state pushes a level when it starts, creates requests (which register themselves), runs
// the request pass, and pops the level when it ends; popping deletes everything loaded into
// that level. Main thread only.
class BcResourceManager : public BcSingletonObject<BcResourceManager>
{
    BC_DECLARE_CLASS(BcResourceManager, BcSingletonObject<BcResourceManager>)

public:
    // Called before every step of the request pass. The graphics layer installs one that
    // makes sure the renderer and the graphics facade exist before anything loads.
    using PassHook = void (*)();

    BcResourceManager();
    ~BcResourceManager() override;

    // Opens a new, empty level on top.
    void pushLevel();
    // Deletes every resource of the top level, first added first, and removes the level.
    // On an empty stack: logs and does nothing.
    void popLevel();
    // The top level takes ownership of `resource`. With no level open one is opened (and an
    // error logged) so that the resource still has an owner.
    void addResource(BcResource* resource);
    // Unlinks `resource` from whichever level holds it, then deletes it; null does nothing.
    void removeResource(BcResource* resource);
    // The first resource named `name` ignoring case, searching from the bottom level up and
    // each level in the order added; null when none. Resources are found through an index
    // of their names as they were when added, in constant time however many are held.
    BcResource* find(const BcString& name) const;

    // Queues a request for the next pass; called by BcResourceRequest's constructor.
    void addRequest(BcResourceRequest* request);
    // Takes a request off the queue without running it; called when one is deleted early.
    void forgetRequest(BcResourceRequest* request);
    // The request pass: loads every pending request in creation order, including requests
    // created by a load during the pass, then deletes them all.
    void loadRequested();

    // Sum of the object sizes of every resource held.
    std::size_t memoryUsed() const;
    // Logs every held resource with its level and size.
    void listResources() const;

    std::size_t levelCount() const { return m_levels.size(); }
    std::size_t pendingRequestCount() const { return m_requests.size(); }
    void setPassHook(PassHook hook) { m_passHook = hook; }

private:
    using Level = std::vector<BcResource*>;

    static void deleteLevel(Level& level);
    // Takes the resource out of the name index.
    void unindex(BcResource* resource);

    std::vector<Level> m_levels;
    // Every held resource under its name (ignoring case), in search order: bottom level first,
    // each level in the order added.
    std::unordered_map<BcString, std::vector<BcResource*>, BcNoCaseKey, BcNoCaseKey> m_byName;
    std::vector<BcResourceRequest*> m_requests;
    PassHook m_passHook = nullptr;
};
