#include "world/GsSweepAndPruneMember.h"

#include "world/GsSweepAndPrune.h"

GsSweepAndPruneMember::~GsSweepAndPruneMember()
{
    // The set must not keep a member that is gone, nor pairs that name it.
    if (m_set)
        m_set->remove(this);
}

bool GsSweepAndPruneMember::acceptsPair(const GsSweepAndPruneMember&) const
{
    return true;
}
