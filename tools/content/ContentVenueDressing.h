#pragma once

#include "tools/DispatchScriptWriter.h"
#include "tools/VenueWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace content
{

// What dresses a venue as a televised stage, beyond its walls, board and lamps: a lighting
// rig with lamp housings whose lamps glint (coronas, a lens flare) and spark, motes in their
// beams, banners hanging from the rig, a big screen above the board that lightning crackles
// across, a trophy turning on its stand, a television camera on a jib that sweeps the stage
// during the walk-ons, the players' tunnel behind a door in the side wall (a zone of its own
// seen through a portal) with pyrotechnics that go off as a player walks out of it, sound
// objects in the hall and the hall's music. Everything is driven by the level's own means:
// placement, dispatch scripts and the game's players, whose spine each venue follows by
// name.
class ContentVenueDressing
{
public:
    // The players' door in the hall's +x side wall (x = the stage's half width): its z range
    // and height. The players' walk-on starts in it.
    static constexpr float kDoorNearZ = 300.0f;
    static constexpr float kDoorFarZ = 380.0f;
    static constexpr float kDoorHeight = 220.0f;
    // The second zone: the players' tunnel behind the door.
    static constexpr const char* kTunnelZone = "Tunnel";
    // The sound names of the two zones and the hall's music track.
    static constexpr const char* kHallMusic = "hall_music";
    static constexpr const char* kTunnelMusic = "tunnel_music";

    // The dressing of the venue `venueName`; `stageLight` is its lamps' colour and `accent` the
    // colour its banners and screen are drawn in (0xAARRGGBB).
    ContentVenueDressing(const std::string& venueName,
                         const std::array<float, 3>& stageLight, uint32_t accent);

    // Render brushes of the hall: the rig, the lamp housings, the big screen, the door frame.
    std::vector<tools::VenueBrush> hallBrushes() const;
    // The level shaders those brushes name besides "plaster".
    std::vector<tools::ShaderText> shaders() const;
    // Files besides the level's: textures with their shaders, particle scripts, models,
    // animations, dispatch scripts.
    std::vector<std::pair<std::string, std::string>> files() const;
    // The hall's records.
    void addHallRecords(tools::LevelWriter& level, std::size_t zone) const;
    // The players' tunnel.
    tools::VenueZone tunnel() const;
    // The lines and batches of the venue's own dispatch script's first block that start the
    // show when the venue opens.
    static std::vector<std::string> openingLines();
    std::vector<tools::DispatchBatchText> openingBatches() const;

private:
    std::string texturePath(const std::string& name) const;
    std::string entranceScriptPath() const;
    std::string pyroScriptPath() const;
    std::string screenScriptPath() const;
    std::string entranceScript() const;
    std::string pyroScript() const;
    std::string screenScript() const;
    std::string sparksScript() const;

    std::string m_venue;
    std::array<float, 3> m_light;
    uint32_t m_accent;
};

} // namespace content
