#pragma once

#include "base/BcList.h"
#include "base/BcObject.h"

#include <cstdint>

class GsDestroyNotifier;

// Something that wants to hear when a notifier goes away.
class GsDestroyObserver
{
public:
    virtual ~GsDestroyObserver() = default;
    // The notifier is being destroyed; it must not be used after this call returns.
    virtual void notifierDestroyed(GsDestroyNotifier* notifier) = 0;
};

// Tells its observers when it is destroyed.
class GsDestroyNotifier : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(GsDestroyNotifier)

public:
    GsDestroyNotifier() = default;
    virtual ~GsDestroyNotifier();
    GsDestroyNotifier(const GsDestroyNotifier&) = delete;
    GsDestroyNotifier& operator=(const GsDestroyNotifier&) = delete;

    void addObserver(GsDestroyObserver* observer) { m_observers.append(observer); }
    void removeObserver(GsDestroyObserver* observer) { m_observers.remove(observer); }
    const BcList<GsDestroyObserver*>& observers() const { return m_observers; }
    bool isDestroying() const { return m_destroying != 0; }

private:
    BcList<GsDestroyObserver*> m_observers;
    int32_t m_destroying = 0;
};
