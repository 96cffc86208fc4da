/*
 * Writes one space-separated line per sphere in the order given, with floats at the stream's
 * default six significant digits.
 */
#include "tools/SphereFileWriter.h"

#include <sstream>

namespace tools
{

std::string writeSphereFile(const std::vector<SphereLine>& spheres)
{
    std::ostringstream out;
    for (const SphereLine& sphere : spheres)
        out << sphere.name << ' ' << sphere.bone << ' ' << sphere.radius << ' ' << sphere.centre[0]
            << ' ' << sphere.centre[1] << ' ' << sphere.centre[2] << '\n';
    return out.str();
}

} // namespace tools
