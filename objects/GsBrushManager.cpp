/*
 * Keeps a duplicate-free list of brushes to update, testing membership before each add or remove.
 */
#include "objects/GsBrushManager.h"

#include "objects/Brush.h"

void GsBrushManager::add(Brush* brush)
{
    if (!m_brushes.contains(brush, 1, 1))
        m_brushes.add(brush, 1);
}

void GsBrushManager::remove(Brush* brush)
{
    if (m_brushes.contains(brush, 1, 1))
        m_brushes.remove(brush, 1);
}

bool GsBrushManager::contains(Brush* brush) const
{
    return m_brushes.contains(brush, 1, 1) != 0;
}

void GsBrushManager::updateAll()
{
    forEach([](Brush* brush) { brush->update(); });
}

uint32_t GsBrushManager::count() const
{
    uint32_t n = 0;
    // A brush removed during a walk leaves a null entry until the walk ends, so the list's size
    // could be too high.
    for (Brush* brush : m_brushes.list(0))
        if (brush)
            ++n;
    return n;
}
