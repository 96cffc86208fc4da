/*
 * Resolves texture names to shared textures. findOrLoad looks in the name map first; on a miss it
 * loads the image, resamples it to a square power of two and builds an RcTexture, which enters
 * itself in the map. The map holds plain pointers without a reference, so a texture has to take
 * its own entry out before it goes. Two name lists fill up during loading and are read by report.
 */
#include "render/RcTextureManager.h"

#include "base/BcFile.h"
#include "base/BcImage.h"
#include "base/BcLog.h"
#include "base/BcMissingAssetReport.h"
#include "render/RcTexture.h"
#include "sys/os/Directory.h"

#include <algorithm>

RcTextureManager::RcTextureManager()
{
    sys::createDirectory("cache");
}

RcTextureManager::~RcTextureManager()
{
    releaseAll();
}

uint32_t RcTextureManager::targetSize(uint32_t width, uint32_t height)
{
    const uint32_t larger = std::max(width, height);
    if (larger == 0)
        return 0;
    // Rounds down by doubling: 300 x 200 stops at 256 because 512 exceeds 300, and 2000 x 100
    // stops at the cap of 512.
    uint32_t size = 1;
    while (size * 2 <= larger && size < kMaxTextureSize)
        size *= 2;
    return size;
}

int RcTextureManager::findOrLoad(const BcString& name, uint32_t levelCount, RcTexture** texture)
{
    RcTexture* found = find(name);
    if (!found)
    {
        BcImage image;
        if (!image.load(name, -1) && !image.load(name, 0))
        {
            // Dropping whatever a failed load left behind gives size 0, so the code below skips
            // resampling and still builds a texture for the caller.
            image.clear();
            if (!name.isEmpty())
                noteMissing(name);
        }
        const uint32_t width = image.width(0);
        const uint32_t height = image.height(0);
        noteSize(name, width, height);
        const uint32_t size = targetSize(width, height);
        // A picture that is not square is stretched, not padded: 256 x 128 becomes 256 x 256.
        if (width != size || height != size)
            image.resampleAll(size, size, 1.5f);
        // A nameless request gets a generated name, so that several of them do not compete for one
        // map entry; counter value 10 gives "tex#a".
        BcString textureName(name);
        if (textureName.isEmpty())
            textureName.format("tex#%x", m_nameCounter++);
        found = new RcTexture(textureName, image, levelCount);
    }
    // Both paths meet here, so a texture from the map and a new one each gain one reference for
    // the caller.
    found->addRef();
    *texture = found;
    return 1;
}

void RcTextureManager::noteSize(const BcString& name, uint32_t width, uint32_t height)
{
    if (width != height)
        m_invalidNames.push_back(name);
    // Only the width is tested against the powers 1 to 1024; a width that matches none runs n up
    // to 2048. Each check adds its own entry, so 300 x 200 lists the name twice.
    uint32_t n = 1;
    while (n <= 1024 && width != n)
        n *= 2;
    if (n > 1024)
        m_invalidNames.push_back(name);
}

void RcTextureManager::noteMissing(const BcString& name)
{
    for (const BcString& known : m_missingNames)
        if (known.equalsNoCase(name))
            return;
    m_missingNames.push_back(name);
    reportMissingAsset(BcMissingAssetReport::kTexture, name.c_str(), "RcTextureManager");
}

RcTexture* RcTextureManager::find(const BcString& name) const
{
    RcTexture* texture = nullptr;
    m_textures.find(name, &texture);
    return texture;
}

int RcTextureManager::registerTexture(RcTexture* texture)
{
    return m_textures.insert(texture->name(), texture, 0);
}

void RcTextureManager::unregisterTexture(RcTexture* texture)
{
    // registerTexture leaves an existing entry alone, so a second texture of the same name is not
    // in the map; without this comparison its end would throw out the first one.
    if (find(texture->name()) == texture)
        m_textures.remove(texture->name());
}

void RcTextureManager::releaseAll()
{
    // Shader layers still hold their textures at shutdown: deleting them here would leave
    // those layers pointing at freed memory. Only the device storage goes now.
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it)
        it.value()->releaseDeviceTexture();
}

int RcTextureManager::report()
{
    // Removed before the test, so that a run with nothing missing does not keep an old list.
    sys::removeFile(kMissingFileName);
    if (!m_missingNames.empty())
    {
        BcFile file;
        if (file.open(BcString(kMissingFileName), BcFile::modeWriteRead))
        {
            for (const BcString& name : m_missingNames)
                file.printf("%s\r\n", name.c_str());
            if (!file.close())
                logError("RcTextureManager: \"%s\" could not be written\n", kMissingFileName);
        }
        else
            logError("RcTextureManager: \"%s\" could not be created\n", kMissingFileName);
    }
    // Only invalid names decide the result; missing ones are reported through the file alone.
    if (m_invalidNames.empty())
        return 0;
    BcString text("Invalid Textures:\n");
    for (const BcString& name : m_invalidNames)
    {
        text.append(name);
        text.appendChar('\n');
    }
    outputToConsole(text.c_str());
    return 1;
}

uint32_t RcTextureManager::totalMemory() const
{
    uint32_t total = 0;
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it)
        total += it.value()->memoryFootprint();
    return total;
}
