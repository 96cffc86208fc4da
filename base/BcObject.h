#pragma once

#include <cstddef>

// The engine's own class identity, used instead of the compiler's type information.
//
// A class id is the address of a marker unique to the class; ids are only compared for
// equality and 0 means "no class" (the parent id of a root). Every class of the object
// model answers the identity questions below; a class declares its identity with
// BC_DECLARE_CLASS(Class, Parent) inside its body. A class that does not declare one
// answers with its parent's identity.

using BcClassId = const void*;

#define BC_CLASS_ID_COMMON(Class)                                                                  \
public:                                                                                            \
    static BcClassId staticClassId()                                                               \
    {                                                                                              \
        static const char marker = 0;                                                              \
        return &marker;                                                                            \
    }                                                                                              \
    BcClassId classId() const override                                                             \
    {                                                                                              \
        return staticClassId();                                                                    \
    }                                                                                              \
    BcClassId parentClassId() const override                                                       \
    {                                                                                              \
        return staticParentClassId();                                                              \
    }                                                                                              \
    bool isKindOf(BcClassId id) const override                                                     \
    {                                                                                              \
        return staticIsKindOf(id);                                                                 \
    }                                                                                              \
    bool isExactly(BcClassId id) const override                                                    \
    {                                                                                              \
        return id == staticClassId();                                                              \
    }                                                                                              \
    std::size_t sizeOf() const override                                                            \
    {                                                                                              \
        return sizeof(Class);                                                                      \
    }

// Declares Class as a member of the id chain below Parent.
#define BC_DECLARE_CLASS(Class, Parent)                                                            \
    BC_CLASS_ID_COMMON(Class)                                                                      \
    static BcClassId staticParentClassId()                                                         \
    {                                                                                              \
        return Parent::staticClassId();                                                            \
    }                                                                                              \
    static bool staticIsKindOf(BcClassId id)                                                       \
    {                                                                                              \
        return id == staticClassId() || Parent::staticIsKindOf(id);                                \
    }                                                                                              \
                                                                                                   \
private:

// Declares Class as the root of an id chain of its own (parent id 0); the class derives
// from BcClassIdentity instead of BcObject.
#define BC_DECLARE_ROOT_CLASS(Class)                                                       \
    BC_CLASS_ID_COMMON(Class)                                                              \
    static BcClassId staticParentClassId() { return nullptr; }                             \
    static bool staticIsKindOf(BcClassId id) { return id == staticClassId(); }             \
                                                                                           \
private:

// The identity questions every class of the object model answers.
class BcClassIdentity
{
public:
    virtual BcClassId classId() const = 0;
    virtual BcClassId parentClassId() const = 0;
    // True for the object's own class id and every ancestor's; false for 0.
    virtual bool isKindOf(BcClassId id) const = 0;
    virtual bool isExactly(BcClassId id) const = 0;
    // Kept empty in every class.
    virtual void reservedHook(std::size_t) {}
    // Every class answers the same empty text.
    virtual const char* className() const { return ""; }
    // Size in bytes of the object's dynamic class.
    virtual std::size_t sizeOf() const = 0;

    // The object itself when it is of the class `id` or derived from it, else null.
    void* castTo(BcClassId id) { return isKindOf(id) ? this : nullptr; }
    const void* castTo(BcClassId id) const { return isKindOf(id) ? this : nullptr; }

protected:
    ~BcClassIdentity() = default;
};

// The root of the engine's object model.
class BcObject : public BcClassIdentity
{
public:
    static BcClassId staticClassId()
    {
        static const char marker = 0;
        return &marker;
    }
    static BcClassId staticParentClassId() { return nullptr; }
    static bool staticIsKindOf(BcClassId id) { return id == staticClassId(); }

    BcObject() = default;
    BcObject(const BcObject&) = default;
    BcObject& operator=(const BcObject&) = default;
    virtual ~BcObject() = default;

    BcClassId classId() const override { return staticClassId(); }
    BcClassId parentClassId() const override { return nullptr; }
    bool isKindOf(BcClassId id) const override { return staticIsKindOf(id); }
    bool isExactly(BcClassId id) const override { return id == staticClassId(); }
    std::size_t sizeOf() const override { return sizeof(void*); }
};

// Checked down-cast through the engine's identity: null when `object` is null or not a T.
template <class T, class From> T* bcCast(From* object)
{
    return object && object->isKindOf(T::staticClassId()) ? static_cast<T*>(object) : nullptr;
}
