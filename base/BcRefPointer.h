#pragma once

#include <cstdint>
#include <utility>

// Shared ownership of an object that counts its own references (intrusive counting).
//
// T provides `int32_t& referenceCount()` (a plain integer it starts at 0) and a virtual
// destructor. Each holder adds one to the count while it holds the object; the holder whose
// release brings the count to exactly 0 deletes the object. One pointer wide; not atomic:
// main thread only.
template <class T> class BcRefPointer
{
public:
    BcRefPointer() = default;
    BcRefPointer(T* pointer) : m_pointer(pointer) { addReference(m_pointer); }
    BcRefPointer(const BcRefPointer& other) : m_pointer(other.m_pointer)
    {
        addReference(m_pointer);
    }
    BcRefPointer(BcRefPointer&& other) noexcept : m_pointer(std::exchange(other.m_pointer, nullptr))
    {
    }
    ~BcRefPointer() { releaseReference(std::exchange(m_pointer, nullptr)); }

    BcRefPointer& operator=(const BcRefPointer& other) { return assign(other.m_pointer); }
    BcRefPointer& operator=(BcRefPointer&& other) noexcept
    {
        if (this != &other)
            releaseReference(std::exchange(m_pointer, std::exchange(other.m_pointer, nullptr)));
        return *this;
    }

    // Holds `pointer` instead of the current object. The new reference is taken before the
    // old one is let go: releasing the old object may destroy whatever held the new one.
    BcRefPointer& assign(T* pointer)
    {
        if (pointer == m_pointer)
            return *this;
        addReference(pointer);
        releaseReference(std::exchange(m_pointer, pointer));
        return *this;
    }

    T* get() const { return m_pointer; }
    T* operator->() const { return m_pointer; }
    T& operator*() const { return *m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }
    bool operator==(const BcRefPointer& other) const { return m_pointer == other.m_pointer; }
    bool operator!=(const BcRefPointer& other) const { return m_pointer != other.m_pointer; }

private:
    static void addReference(T* pointer)
    {
        if (pointer)
            ++pointer->referenceCount();
    }
    static void releaseReference(T* pointer)
    {
        if (pointer && --pointer->referenceCount() == 0)
            destroy(pointer);
    }
    // Kept out of line: a pointee that holds pointers of its own type would otherwise have its
    // destructor inlined into itself, and GCC's optimiser then reports the chain of deletes as a
    // use after free.
    [[gnu::noinline]] static void destroy(T* pointer) { delete pointer; }

    T* m_pointer = nullptr;
};
