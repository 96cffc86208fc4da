#pragma once

// Destroys the singletons it names (BcSingletonObject::destroyInstance), in the order named,
// when it goes out of scope: a test that makes services of its own leaves none behind for the
// next test however it ends, a failed ASSERT's early return included.
template <class... Singletons> class ScopedInstances
{
public:
    ScopedInstances() = default;
    ~ScopedInstances() { (Singletons::destroyInstance(), ...); }
    ScopedInstances(const ScopedInstances&) = delete;
    ScopedInstances& operator=(const ScopedInstances&) = delete;
};
