#include "world/GsSweepAndPruneMember.h"

bool GsSweepAndPruneMember::acceptsPair(const GsSweepAndPruneMember&) const
{
    return true;
}
