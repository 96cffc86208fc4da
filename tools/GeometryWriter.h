#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tools
{
// One section of a render brush: its shader and inclusive vertex and triangle ranges.
struct RenderBrushSection
{
    std::string shader;
    uint16_t firstVertex = 0;
    uint16_t lastVertex = 0;
    uint16_t firstElement = 0;
    uint16_t lastElement = 0;
};

struct RenderBrushVertex
{
    std::array<float, 3> position{0.0f, 0.0f, 0.0f};
    std::array<float, 3> normal{0.0f, 1.0f, 0.0f};
    uint32_t colour = 0xFFFFFFFFu;
    float u = 0.0f;
    float v = 0.0f;
};

// A render brush body ('r'): the unused transform, sections, vertices and triangles
// (three 16-bit indices relative to their section's first vertex).
struct RenderBrush
{
    std::vector<RenderBrushSection> sections;
    std::vector<RenderBrushVertex> vertices;
    std::vector<std::array<uint16_t, 3>> triangles;

    std::string body() const;
    // One section of `quads` squares side by side along x, each `size` wide, at height y.
    static RenderBrush quads(const std::string& shader, uint32_t quads, float size, float y);
};

// Writes a ".geometry" file: 11 header bytes, the vis-world block, the zone count, then per
// zone its brush count and brushes (kind byte, id, body).
class GeometryWriter
{
public:
    // The vis-world block; by default one without groups.
    GeometryWriter& visWorld(const std::string& block);
    // Starts the next zone's brush block.
    GeometryWriter& beginZone();
    GeometryWriter& renderBrush(uint32_t id, const RenderBrush& brush);
    // `mesh` as tools::writeCollisionMesh gives it.
    GeometryWriter& collisionBrush(uint32_t id, const std::string& mesh);
    // Any kind byte with any body, for damaged files.
    GeometryWriter& rawBrush(char kind, uint32_t id, const std::string& body);
    // Writes this zone count instead of the number of zones begun.
    GeometryWriter& zoneCount(uint32_t count);
    std::string bytes() const;

private:
    struct Zone
    {
        uint32_t count = 0;
        std::string brushes;
    };
    std::string m_visWorld = std::string(4, '\0');
    std::vector<Zone> m_zones;
    int64_t m_zoneCount = -1;
};
} // namespace tools
