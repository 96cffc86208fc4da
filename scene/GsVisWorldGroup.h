#pragma once

#include "base/BcPooledString.h"
#include "scene/GsVisWorldEntry.h"

#include <memory>
#include <vector>

// A named surface group of the level's geometry; collision triangles point at the group
// they belong to, and collision queries report it.
class GsVisWorldGroup
{
public:
    BcPooledString name;
    std::vector<std::unique_ptr<GsVisWorldEntry>> entries;
};
