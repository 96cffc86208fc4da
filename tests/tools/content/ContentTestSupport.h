#pragma once

#include "tests/support/TempDirectory.h"
#include "tools/content/ContentGenerator.h"
#include "tools/content/ContentOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

// The data set for the whole test program, in a temporary folder that goes when the program
// ends. The test run generates it once (ZEZOV_TEST_CONTENT names that generation, which is
// complete when it holds ".complete"); each program then works on a copy of its own made of
// hard links, so that what a test writes beside the content (an error log, say) stays in its
// program. Without a run's generation the program generates the content itself. The tests
// read the engine's whole log, which the generated "Game.ini" mutes: their copy of the file
// ends with "BcSuppressPrintf 0" (the later line of a key wins).
class GeneratedContent
{
public:
    static GeneratedContent& instance()
    {
        static GeneratedContent content;
        return content;
    }

    const std::string& path() const { return m_folder.path(); }
    bool succeeded() const { return m_succeeded; }
    // The folder of the run's generation by the content program, when it is complete; empty
    // when the tests run without one.
    static std::string runGeneration()
    {
        const char* shared = std::getenv("ZEZOV_TEST_CONTENT");
        std::error_code error;
        if (shared == nullptr || !std::filesystem::exists(std::string(shared) + "/.complete", error))
            return {};
        return shared;
    }
    // Every file of the content by its name below the folder ('/'-separated), in name order.
    std::vector<std::string> files() const
    {
        namespace fs = std::filesystem;
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path()))
            if (entry.is_regular_file())
                names.push_back(fs::relative(entry.path(), path()).generic_string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Has the game in `folder` (a test's copy of the content) draw its window at `width` by
    // `height`: for the runs that read no picture at a place of the 640 by 480 screen, where
    // drawing takes most of the time and the game plays the same at any size. "Game.ini" is
    // written anew, not through a hard link to the run's generation.
    static bool drawAt(const std::string& folder, int width, int height)
    {
        const std::string settings = folder + "/Game.ini";
        const std::string text = readFile(settings);
        std::error_code error;
        std::filesystem::remove(settings, error);
        std::ofstream out(settings, std::ios::binary);
        out << text << "\nWidth " << width << "\nHeight " << height << "\n";
        return !text.empty() && out.good();
    }

private:
    GeneratedContent() { m_succeeded = (copyRunGeneration() || generate()) && showWholeLog(); }

    // Rewrites the copy's "Game.ini" (a new file, not the hard link's target) with the log
    // switched on at its end.
    bool showWholeLog()
    {
        const std::string settings = m_folder.path() + "/Game.ini";
        const std::string text = readFile(settings);
        std::error_code error;
        std::filesystem::remove(settings, error);
        std::ofstream out(settings, std::ios::binary);
        out << text << "\nBcSuppressPrintf 0\n";
        return !text.empty() && out.good();
    }

    bool copyRunGeneration()
    {
        namespace fs = std::filesystem;
        const std::string shared = runGeneration();
        if (shared.empty())
            return false;
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(shared, error))
        {
            if (entry.path().filename() == ".complete")
                continue;
            const fs::path target = fs::path(m_folder.path()) / entry.path().filename();
            // Hard links where the file system allows them, copies elsewhere.
            fs::copy(entry.path(), target,
                     fs::copy_options::recursive | fs::copy_options::create_hard_links, error);
            if (error)
                fs::copy(entry.path(), target, fs::copy_options::recursive, error);
            if (error)
                return false;
        }
        return !error;
    }

    bool generate()
    {
        content::ContentOutput output(m_folder.path());
        return content::ContentGenerator::generate(output);
    }

    TempDirectory m_folder;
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
