#pragma once

#include "base/BcBitMaskListSet.h"
#include "base/BcSingletonObject.h"

class Brush;

// The brushes that need per-frame work: a brush joins the first time something changes it
// and stays until it is destroyed. Removal during the walk only blanks its entry.
class GsBrushManager : public BcSingletonObject<GsBrushManager>
{
    BC_DECLARE_CLASS(GsBrushManager, BcSingletonObject<GsBrushManager>)

public:
    GsBrushManager() : m_brushes(1) {}
    ~GsBrushManager() override = default;

    // Once; a brush already listed stays listed once.
    void add(Brush* brush);
    void remove(Brush* brush);
    bool contains(Brush* brush) const;
    // Brush::update of every listed brush, in registration order.
    void updateAll();
    // Calls visit(brush) for every listed brush in registration order; a brush removed
    // meanwhile is skipped and its entry dropped when the walk ends.
    template <class Visit> void forEach(Visit&& visit) { m_brushes.walk(visit); }
    uint32_t count() const;

private:
    BcBitMaskListSet<Brush> m_brushes;
};
