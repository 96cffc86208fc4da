#pragma once

#include "tools/AnimWriter.h"
#include "tools/BonedModelWriter.h"
#include "tools/GeometryWriter.h"
#include "tools/ShaderScriptWriter.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tools
{

// A named place the venue's static camera can look from.
struct VenueCameraPoint
{
    std::string name;
    std::array<float, 3> position{0.0f, 0.0f, 0.0f};
    std::array<float, 3> rotation{0.0f, 0.0f, 0.0f}; // euler angles, radians
    // Degrees as the editor writes them; the static camera's view is this many radians
    // times 60 degrees, so 57.29578 gives a 60 degree view.
    float fieldOfView = 57.29578f;
    // Whether the point starts active. A point that starts inactive is one a screen switches
    // to by name: switching to a point that is active already does not move the view.
    bool startsActive = true;
};

class LevelWriter;

// A further render brush of a fuller venue. Its sections name shaders of the level's
// ".shader" file: "plaster" or one of VenueOptions::extraShaders.
struct VenueBrush
{
    std::string name;
    RenderBrush shape;
};

// A further zone of a fuller venue, after the venue's own zone ("Hall"): its render brushes
// (ids 1, 2, ... in this order, each with its "Brush" record) and its records.
struct VenueZone
{
    std::string name;
    std::array<float, 3> ambient{0.25f, 0.25f, 0.25f};
    // The zone record's sound name; empty leaves it unnamed ("silent").
    std::string sound;
    std::vector<VenueBrush> brushes;
    // Adds the zone's records (its index is passed).
    std::function<void(LevelWriter&, std::size_t)> records;
};

// What a venue holds. Lengths are world units; y is up. The default venue, seen from its
// first camera point, shows a floor, a back wall, a raised arm model in front of the wall and
// a lamp's patch of light on the floor.
struct VenueOptions
{
    // The level's name: its files go to "level/<name>/".
    std::string name = "venue";
    // The zone's ambient colour. The brushes are prelit by it alone: their vertices carry it.
    std::array<float, 3> ambient{0.25f, 0.5f, 0.75f};
    // Floor: x and z within +-floorHalf at y = 0. Back wall: x within +-floorHalf, y from 0
    // to wallHeight, at z = floorHalf, facing -z.
    float floorHalf = 20.0f;
    float wallHeight = 24.0f;
    // The model: a two-bone arm whose shoulder stands at modelPosition, lying along +x at
    // rest (animation 1) and pointing along +y raised (animation 2): armLength long,
    // armThickness thick, flat in the plane z = modelPosition z, facing -z.
    std::array<float, 3> modelPosition{-10.0f, 8.0f, 5.0f};
    float armLength = 12.0f;
    float armThickness = 4.0f;
    // The skin's colour (bytes r, g, b).
    std::array<uint8_t, 3> skin{255, 255, 0};
    // The lamp: a dynamic light over the floor whose texture spans the floor square of
    // +-lightRadius round it and is white in that square's middle 6/16 (black elsewhere).
    std::array<float, 3> lightPosition{8.0f, 3.0f, -5.0f};
    float lightRadius = 12.0f;
    std::array<float, 3> lightColour{1.0f, 1.0f, 1.0f};
    // After this many seconds the dispatcher's script switches the lamp off and has the
    // model play animation 2.
    float switchSeconds = 1.0f;
    // The static camera's points; the first is current after the load.
    std::vector<VenueCameraPoint> cameras{{"overview", {0.0f, 10.0f, -30.0f}, {0.0f, 0.0f, 0.0f}},
                                          {"side", {-30.0f, 12.0f, 0.0f}, {0.2f, 1.5707964f, 0.0f}}};
    // Also place one object of each of the other level object types, so that every type of
    // the editor is present (content for measuring the level's update).
    bool everyType = false;

    // Further parts of a fuller venue (a game's stage); none by default.
    // Render brushes, given the ids 4, 5, ... in this order, each with its "Brush" record.
    std::vector<VenueBrush> extraBrushes;
    // Further shaders of the level's ".shader" file.
    std::vector<ShaderText> extraShaders;
    // Further files (relative path, bytes): the textures the shaders map, scripts.
    std::vector<std::pair<std::string, std::string>> extraFiles;
    // Adds further records to the venue's own zone (the zone's index is passed).
    std::function<void(LevelWriter&, std::size_t)> extraRecords;
    // The sound name of the venue's own zone record; empty leaves it unnamed ("silent").
    std::string hallSound;
    // Zones after the venue's own one, in this order.
    std::vector<VenueZone> extraZones;
    // The dispatch script's text; empty gives the lamp-and-arm script described above.
    std::string dispatch;
    // Whether the arm model stands in the venue (with its model and animation files).
    bool figure = true;
    // Whether the venue writes its own "configure/" brush type files; a data set that has
    // its own leaves them out and names one of its collision types here.
    bool brushTypeFiles = true;
    std::string floorCollisionType = "LitFloor";
    // The side of the floor's square collision tiles: a bigger floor takes bigger tiles.
    float floorTile = 4.0f;
    // Sort orders of the venue's own shaders: the brushes' plaster and the arm's skin (drawn
    // opaque, first) and the lamp's light added onto the floor after them. -1 leaves the
    // plaster and the skin at the renderer's default order. A data set whose screen panels
    // sort at the default order puts the venue below them.
    int opaqueSortOrder = -1;
    int lightSortOrder = 20;
};

// Names of the venue's objects, for scripts and callers.
struct VenueNames
{
    static constexpr const char* kFloor = "floor";
    static constexpr const char* kWall = "wall";
    static constexpr const char* kModel = "figure";
    static constexpr const char* kLight = "lamp";
    static constexpr const char* kDispatcher = "director";
};

// Writes a small venue through the format writers: the ".level" file (zone, brushes,
// collision hull, camera points, model, light, dispatcher), the ".geometry" file, the
// level's and the light's ".shader" files and textures, the brush-type ".cfg" files, the
// dispatch script, the boned model with its script and shader, and its two animations.
class VenueWriter
{
public:
    explicit VenueWriter(VenueOptions options = VenueOptions());

    const VenueOptions& options() const { return m_options; }

    // The render brushes: floor (id 1), back wall (id 2).
    std::vector<RenderBrush> brushes() const;
    // The arm model and its animations: 1 holds the rest pose, 2 the raised pose.
    BonedModelFile model() const;
    AnimFile restAnimation() const;
    AnimFile raisedAnimation() const;

    // Throws std::logic_error when the level writer refuses one of the venue's records.
    std::string levelBytes() const;
    std::string geometryBytes() const;
    std::string dispatchScript() const;

    // Every file of the venue: its path relative to the data folder and its bytes.
    std::vector<std::pair<std::string, std::string>> files() const;

    // Writes every file of the venue below `folder` (folders made as needed). Returns the
    // paths written, relative to `folder`; throws std::runtime_error when a file cannot be
    // written.
    std::vector<std::string> write(const std::string& folder) const;

private:
    VenueOptions m_options;
};

} // namespace tools
