#pragma once

#include <string>
#include <vector>

namespace tools
{

// A sphere file: one "name bone radius x y z" line per sphere.
struct SphereLine
{
    std::string name;
    std::string bone;
    float radius = 1.0f;
    float centre[3] = {0.0f, 0.0f, 0.0f};
};

std::string writeSphereFile(const std::vector<SphereLine>& spheres);

} // namespace tools
