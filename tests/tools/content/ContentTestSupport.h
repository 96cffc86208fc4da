#pragma once

#include "tests/support/TempDirectory.h"
#include "tools/content/ContentGenerator.h"
#include "tools/content/ContentOutput.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>

// One generation of the data set for the whole test program, in a temporary folder that
// goes when the program ends.
class GeneratedContent
{
public:
    static GeneratedContent& instance()
    {
        static GeneratedContent content;
        return content;
    }

    const std::string& path() const { return m_folder.path(); }
    const content::ContentOutput& output() const { return m_output; }
    bool succeeded() const { return m_succeeded; }

    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    GeneratedContent() : m_output(m_folder.path())
    {
        m_succeeded = content::ContentGenerator::generate(m_output);
    }

    TempDirectory m_folder;
    content::ContentOutput m_output;
    bool m_succeeded = false;
};

// Distance on the face from (dx, dy) to the nearest boundary between two beds, from the
// board's own radii.
inline double distanceToBedEdge(double dx, double dy)
{
    const double rings[] = {0.7, 1.6, 9.9, 10.9, 16.3, 17.3};
    const double r = std::hypot(dx, dy);
    double nearest = 1e9;
    for (double ring : rings)
        nearest = std::min(nearest, std::fabs(r - ring));
    if (r > 1.6 && r < 17.3)
        for (int i = 0; i < 20; ++i)
        {
            // The line between segments i and i + 1, at angle theta from up towards -x.
            const double theta = i * std::numbers::pi / 10.0 + std::numbers::pi / 20.0;
            const double alongX = -std::sin(theta), alongY = std::cos(theta);
            if (dx * alongX + dy * alongY > 0.0) // the ray, not the whole line
                nearest = std::min(nearest, std::fabs(dx * alongY - dy * alongX));
        }
    return nearest;
}
