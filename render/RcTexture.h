#pragma once

#include "base/BcString.h"
#include "render/RcResource.h"

#include <cstdint>

class BcArchive;
class BcImage;

namespace sys
{
class GpuTexture;
}

// A square 32-bit texture made from an image, shared and counted through RcResource. It is
// registered under its name with the texture manager from construction until it goes. Its
// device texture lives in the managed pool, so a device reset leaves it alone.
class RcTexture : public RcResource
{
    BC_DECLARE_CLASS(RcTexture, RcResource)

public:
    // Largest side the archive record accepts.
    static constexpr uint32_t kMaxArchiveSize = 4096;

    // Builds the device texture from the image (see create) and registers the texture, also
    // when the build failed.
    RcTexture(const BcString& name, const BcImage& image, uint32_t levelCount);
    // An empty texture for read(); registered under `name`.
    explicit RcTexture(const BcString& name);
    // Releases the device texture and leaves the manager's map.
    ~RcTexture() override;

    // A `levelCount`-level texture of the image's width, every level reduced from level 0
    // (point filter for level 0, box filter below), the rows flipped to bottom-up and the
    // pixels in B, G, R, A order. 0 when the device cannot make it.
    int create(const BcString& name, const BcImage& image, uint32_t levelCount);
    // Lets the device texture go; the texture stays registered and counted.
    void releaseDeviceTexture();

    // The archive record: level count, size, memory size, then every level's rows as the
    // device holds them (width x 4 bytes each).
    virtual BcArchive& write(BcArchive& archive);
    // Reads that record into a new device texture. A size that is not a power of two up to
    // kMaxArchiveSize, or a level count that does not fit it, fails the archive and leaves
    // the texture without a device texture; so does a short record.
    virtual BcArchive& read(BcArchive& archive);

    // memorySize rounded up to a multiple of 8192.
    uint32_t memoryFootprint() const;
    const BcString& name() const { return m_name; }
    uint32_t levelCount() const { return m_levelCount; }
    uint32_t size() const { return m_size; }
    uint32_t memorySize() const { return m_memorySize; }
    // Null when creation failed or after releaseDeviceTexture.
    sys::GpuTexture* texture() const { return m_texture; }

private:
    bool createDeviceTexture(uint32_t size, uint32_t levelCount);
    bool transferLevel(BcArchive& archive, uint32_t level);

    BcString m_name;
    uint32_t m_levelCount = 0;
    uint32_t m_size = 0;
    uint32_t m_memorySize = 0;
    sys::GpuTexture* m_texture = nullptr;
};
