#include "tools/content/ContentLevels.h"

#include "tools/VenueWriter.h"
#include "tools/content/ContentOutput.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace content
{

namespace
{

// The venue writer writes its files itself, into a scratch folder; they join the generation
// from there, all but its own brush-type lists: the data set's lists in "configure/" stay.
bool writeLevel(ContentOutput& out, const tools::VenueOptions& options)
{
    std::string scratch =
        (std::filesystem::temp_directory_path() / "zezov-content-XXXXXX").string();
    if (!mkdtemp(scratch.data()))
        return false;
    bool ok = true;
    try
    {
        for (const std::string& path : tools::VenueWriter(options).write(scratch))
        {
            if (path.rfind("configure/", 0) == 0)
                continue;
            std::ifstream in(scratch + "/" + path, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            ok = in.is_open() && out.write(path, bytes) && ok;
        }
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "zezov_content: level %s: %s\n", options.name.c_str(), error.what());
        ok = false;
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return ok;
}

} // namespace

bool ContentLevels::write(ContentOutput& out)
{
    // The menus' panels and the party games' pictures sort in the screen layer
    // (ContentScreenLayer): the levels behind them draw first, before the lens flares.
    constexpr int kOpaqueSortOrder = 0;
    constexpr int kLightSortOrder = 10;
    tools::VenueOptions frontEnd;
    frontEnd.opaqueSortOrder = kOpaqueSortOrder;
    frontEnd.lightSortOrder = kLightSortOrder;
    frontEnd.name = "FrontEnd";
    frontEnd.ambient = {0.2f, 0.25f, 0.45f};
    frontEnd.floorHalf = 400.0f;
    frontEnd.wallHeight = 300.0f;
    frontEnd.modelPosition = {-250.0f, 0.0f, 300.0f};
    frontEnd.lightPosition = {0.0f, 200.0f, 0.0f};
    frontEnd.lightRadius = 200.0f;
    // The lamp lights the floor triangle by triangle through the per-frame vertex buffer that
    // the 2-D panels share: coarse tiles keep the lit patch to a few dozen triangles.
    frontEnd.floorTile = 100.0f;
    frontEnd.switchSeconds = 3600.0f;
    // The menus' view of the stage first, then the player editor's: the figure stands at the
    // origin, seen from the front at waist height by a camera 95 units to one side, so that it
    // stands whole in the free space of the editor's screen, left of the option panel (from
    // x 360) and between the title (down to y 84) and the description box (from y 368). The editor
    // switches to its point by name: it starts inactive, or the switch would not move the
    // view.
    frontEnd.cameras = {{"FrontEndMain@z1", {0.0f, 150.0f, -350.0f}, {0.15f, 0.0f, 0.0f}},
                        {"PlayerEditMain@z1", {95.0f, 95.0f, -330.0f}, {0.0f, 0.0f, 0.0f}}};
    frontEnd.cameras[1].startsActive = false;
    tools::VenueOptions party;
    party.opaqueSortOrder = kOpaqueSortOrder;
    party.lightSortOrder = kLightSortOrder;
    party.name = "Party";
    party.ambient = {0.1f, 0.1f, 0.15f};
    party.switchSeconds = 3600.0f;
    party.cameras = {{"PartyMain@z1", {0.0f, 10.0f, -30.0f}, {0.0f, 0.0f, 0.0f}}};
    return writeLevel(out, frontEnd) && writeLevel(out, party);
}

} // namespace content
