/*
 * Answers path queries from two vectors copied at construction, so it depends on no world object
 * and gives the same result each time.
 */
#pragma once

#include "objects/GsPathPoint.h"

// A point that stays where it was put.
class GsPathPointFixed : public GsPathPoint
{
public:
    GsPathPointFixed(const BcVector3& position, const BcVector3& rotation)
        : m_position(position), m_rotation(rotation)
    {
    }

    void position(BcVector3& out) const override { out = m_position; }
    void rotation(BcVector3& out) const override { out = m_rotation; }

private:
    BcVector3 m_position;
    BcVector3 m_rotation;
};
