#pragma once

#include "base/BcHashTable.h"
#include "base/BcSingletonObject.h"
#include "base/BcString.h"

#include <cstdint>
#include <vector>

class RcTexture;

// Every texture by name. A request returns the registered texture or loads the image, brings
// it to a square power of two of at most 512 pixels and builds the texture; textures leave
// the map when their last reference goes. It collects the names of images that break the
// size rule and of images that could not be read, and reports them on request.
// Main thread only.
class RcTextureManager : public BcSingletonObject<RcTextureManager>
{
    BC_DECLARE_CLASS(RcTextureManager, BcSingletonObject<RcTextureManager>)

public:
    static constexpr uint32_t kMaxTextureSize = 512;
    static constexpr const char* kMissingFileName = "MissingTextures.txt";

    // Creates the folder "cache" in the working directory.
    RcTextureManager();
    // Lets every device texture go.
    ~RcTextureManager() override;

    // The texture of that name, loaded on first use, with one more reference for the caller
    // in *texture. Always 1: an image that cannot be read gives an empty texture (size 0, no
    // device texture) and its name is listed as missing once.
    int findOrLoad(const BcString& name, uint32_t levelCount, RcTexture** texture);
    // The registered texture, no reference taken; null when none.
    RcTexture* find(const BcString& name) const;
    // 1 when entered; a name already present keeps its texture.
    int registerTexture(RcTexture* texture);
    // Removes the entry of the texture's name when it is this texture's.
    void unregisterTexture(RcTexture* texture);
    // Lets every registered texture's device texture go. The texture objects stay with
    // their holders (and in the map) until their last reference goes.
    void releaseAll();
    // Writes "MissingTextures.txt" (removing an old one first; none when nothing is
    // missing), then logs the invalid names: 1 when there were any, else 0.
    int report();
    // Sum of the textures' memory footprints.
    uint32_t totalMemory() const;
    uint32_t count() const { return static_cast<uint32_t>(m_textures.count()); }

    const std::vector<BcString>& invalidNames() const { return m_invalidNames; }
    const std::vector<BcString>& missingNames() const { return m_missingNames; }

    // The side a picture of these dimensions is stored at: the largest power of two not
    // above the larger side, at most kMaxTextureSize (0 for an empty picture).
    static uint32_t targetSize(uint32_t width, uint32_t height);

private:
    void noteSize(const BcString& name, uint32_t width, uint32_t height);
    void noteMissing(const BcString& name);

    uint32_t m_nameCounter = 0;
    BcHashTable<BcString, RcTexture*> m_textures;
    std::vector<BcString> m_invalidNames;
    std::vector<BcString> m_missingNames;
};
