#pragma once

#include "base/BcObject.h"

// Base of the engine's service singletons. Each instantiation is a root of its own id
// chain (parent id 0, not derived from BcObject); the managed class T derives from
// BcSingletonObject<T> and is reached through T::instance(), which creates the object on
// first use. The object lives until process exit, when its holder deletes it once.
//
// Services are first reached from the main thread; the accessor is not guarded.
template <class T> class BcSingletonObject : public BcClassIdentity
{
public:
    static BcClassId staticClassId()
    {
        static const char marker = 0;
        return &marker;
    }
    static BcClassId staticParentClassId() { return nullptr; }
    static bool staticIsKindOf(BcClassId id) { return id == staticClassId(); }

    BcClassId classId() const override { return staticClassId(); }
    BcClassId parentClassId() const override { return nullptr; }
    bool isKindOf(BcClassId id) const override { return staticIsKindOf(id); }
    bool isExactly(BcClassId id) const override { return id == staticClassId(); }
    std::size_t sizeOf() const override { return sizeof(BcSingletonObject); }

    // The one T, constructed on the first call.
    static T* instance()
    {
        Holder& held = holder();
        if (held.object)
            return held.object;
        T* created = new T();
        // A constructor that reached the accessor itself left an object behind: the new
        // one replaces it.
        delete held.object;
        held.object = created;
        return created;
    }

    // True once the object exists (does not create it).
    static bool hasInstance() { return holder().object != nullptr; }

    // Deletes the object now; the next instance() builds a fresh one. For shutdown paths
    // that must release a service early, and for tests.
    static void destroyInstance()
    {
        Holder& held = holder();
        T* object = held.object;
        held.object = nullptr;
        delete object;
    }

protected:
    BcSingletonObject() = default;

public:
    virtual ~BcSingletonObject() = default;

private:
    struct Holder
    {
        T* object = nullptr;
        ~Holder()
        {
            T* doomed = object;
            object = nullptr;
            delete doomed;
        }
    };

    static Holder& holder()
    {
        static Holder held;
        return held;
    }

    BcSingletonObject(const BcSingletonObject&) = delete;
    BcSingletonObject& operator=(const BcSingletonObject&) = delete;
};
