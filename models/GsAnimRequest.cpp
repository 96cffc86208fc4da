/*
 * Collects the file names of an animation set and later delivers the set through a pointer
 * supplied by the requester. setFiles() or setFileList() must run before load(), and the output
 * they are given must stay valid until load() has written to it. load() reuses a resource already
 * registered under the set's name and otherwise loads the files and registers the result.
 */
#include "models/GsAnimRequest.h"

#include "base/BcLog.h"
#include "base/BcResourceManager.h"
#include "models/GsAnimSet.h"

#include <cstdarg>
#include <memory>

GsAnimRequest* GsAnimRequest::create()
{
    return new GsAnimRequest();
}

bool GsAnimRequest::addFile(const BcString& name)
{
    if (fileCount() >= maxFiles)
        return false;
    m_files.push_back(name);
    return true;
}

void GsAnimRequest::logDropped(int32_t dropped) const
{
    if (dropped > 0)
        logError("GsAnimRequest: set \"%s\" lists more than %d files: %d left out\n",
                 name().c_str(), maxFiles, dropped);
}

// Starts the list afresh, so a request can be refilled. The result counts the files kept, not
// those given.
int32_t GsAnimRequest::setFiles(GsAnimSet** output, const BcString& animSetName,
                                const std::vector<BcString>& fileNames)
{
    setName(animSetName);
    m_output = output;
    m_files.clear();
    int32_t dropped = 0;
    for (const BcString& file : fileNames)
        dropped += addFile(file) ? 0 : 1;
    logDropped(dropped);
    return fileCount();
}

int32_t GsAnimRequest::setFileList(GsAnimSet** output, const BcString& animSetName,
                                   const char* firstFile, ...)
{
    setName(animSetName);
    m_output = output;
    m_files.clear();
    addFile(firstFile);
    int32_t dropped = 0;
    va_list files;
    va_start(files, firstFile);
    // Stops only at a null argument, so each call must end its list with one.
    while (const char* file = va_arg(files, const char*))
        dropped += addFile(file) ? 0 : 1;
    va_end(files);
    logDropped(dropped);
    return fileCount();
}

void GsAnimRequest::load()
{
    if (!m_output)
        return;
    BcResourceManager* manager = BcResourceManager::instance();
    // The name alone decides: when a set is found it is shared, and this request's file list is
    // not read.
    if (BcResource* found = manager->find(name()))
    {
        *m_output = bcCast<GsAnimSet>(found);
        if (!*m_output)
            logError("GsAnimRequest: \"%s\" names a resource that is not an animation set\n",
                     name().c_str());
        return;
    }
    auto set = std::make_unique<GsAnimSet>();
    // On failure the unique_ptr frees the unfinished set, and nothing is registered under the
    // name.
    if (!set->load(static_cast<uint32_t>(m_files.size()), m_files.data()))
    {
        logError("GsAnimRequest: animation set \"%s\" failed to load\n", name().c_str());
        *m_output = nullptr;
        return;
    }
    set->setName(name());
    *m_output = set.get();
    // Ownership passes to the manager here. The output was set first because release() empties the
    // pointer.
    manager->addResource(set.release());
}
