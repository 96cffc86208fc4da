#pragma once

#include <cstddef>
#include <new>

namespace sys
{

// Allocates on cache-line boundaries (64 bytes). Pixel buffers use it so that a screen tile's
// rows start and end on line boundaries: threads drawing neighbouring tiles then never write
// the same cache line, which would otherwise pass between their processors at every row.
template <typename T> class CacheLineAllocator
{
public:
    using value_type = T;
    static constexpr std::align_val_t kAlignment{64};

    CacheLineAllocator() = default;
    template <typename U> CacheLineAllocator(const CacheLineAllocator<U>&) noexcept {}

    T* allocate(std::size_t count)
    {
        return static_cast<T*>(::operator new(count * sizeof(T), kAlignment));
    }
    void deallocate(T* p, std::size_t) noexcept { ::operator delete(p, kAlignment); }

    template <typename U> bool operator==(const CacheLineAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace sys
