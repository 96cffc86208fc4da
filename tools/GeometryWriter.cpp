/*
 * Serialises geometry: render brushes are flattened into bodies, and bodies of either kind are
 * gathered per zone until bytes() joins them behind the header. Brush calls add to the zone begun
 * last, so the order of calls decides where a brush ends up. Zone contents are stored as finished
 * bytes, so changing a RenderBrush after adding it has no effect on the output.
 */
#include "tools/GeometryWriter.h"

#include "tools/BinaryWriter.h"

namespace tools
{
namespace
{
void u16(BinaryWriter& out, uint16_t value)
{
    // Low byte first: 0x1234 is written as 34 12.
    out.u8(static_cast<uint8_t>(value & 0xFF)).u8(static_cast<uint8_t>(value >> 8));
}
} // namespace

std::string RenderBrush::body() const
{
    BinaryWriter out;
    // Indices 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix, so this writes the identity.
    for (int i = 0; i < 16; ++i)
        out.f32(i % 5 == 0 ? 1.0f : 0.0f);
    // The counts are cut to 16 bits, so callers must keep sections, vertices and triangles to
    // 65535 of each.
    u16(out, static_cast<uint16_t>(sections.size()));
    for (const RenderBrushSection& section : sections)
    {
        out.string(section.shader);
        u16(out, section.firstVertex);
        u16(out, section.lastVertex);
        u16(out, section.firstElement);
        u16(out, section.lastElement);
    }
    u16(out, static_cast<uint16_t>(vertices.size()));
    for (const RenderBrushVertex& v : vertices)
    {
        for (float p : v.position)
            out.f32(p);
        for (float n : v.normal)
            out.f32(n);
        out.u32(v.colour).f32(v.u).f32(v.v);
    }
    u16(out, static_cast<uint16_t>(triangles.size()));
    for (const auto& t : triangles)
        for (uint16_t index : t)
            u16(out, index);
    return out.bytes();
}

RenderBrush RenderBrush::quads(const std::string& shader, uint32_t quads, float size, float y)
{
    RenderBrush brush;
    for (uint32_t q = 0; q < quads; ++q)
    {
        const float x = static_cast<float>(q) * size;
        // Quads share no vertices, so quad 2 starts at vertex 8. At most 16383 quads keep the
        // vertex count within 16 bits.
        const auto base = static_cast<uint16_t>(brush.vertices.size());
        for (const auto& [dx, dz] : {std::pair{0.0f, 0.0f}, {size, 0.0f}, {size, size}, {0.0f, size}})
        {
            RenderBrushVertex v;
            v.position = {x + dx, y, dz};
            // Since dx and dz are 0 or `size`, the texture runs once from 0 to 1 across each
            // square; `size` must not be 0.
            v.u = dx / size;
            v.v = dz / size;
            brush.vertices.push_back(v);
        }
        // This winding gives both triangles a right-handed normal along +y, in line with the
        // vertices' default normal.
        brush.triangles.push_back({base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 1)});
        brush.triangles.push_back({base, static_cast<uint16_t>(base + 3), static_cast<uint16_t>(base + 2)});
    }
    RenderBrushSection section;
    section.shader = shader;
    section.firstVertex = 0;
    // The ranges are inclusive: three quads give last vertex 11 and last triangle 5. Such a range
    // cannot express emptiness, so `quads` must be at least 1.
    section.lastVertex = static_cast<uint16_t>(brush.vertices.size() - 1);
    section.firstElement = 0;
    section.lastElement = static_cast<uint16_t>(brush.triangles.size() - 1);
    brush.sections.push_back(section);
    return brush;
}

GeometryWriter& GeometryWriter::visWorld(const std::string& block)
{
    m_visWorld = block;
    return *this;
}

GeometryWriter& GeometryWriter::beginZone()
{
    m_zones.emplace_back();
    return *this;
}

GeometryWriter& GeometryWriter::rawBrush(char kind, uint32_t id, const std::string& body)
{
    // A brush added before the first beginZone opens a zone by itself.
    if (m_zones.empty())
        beginZone();
    BinaryWriter out;
    out.u8(static_cast<uint8_t>(kind)).u32(id).raw(body);
    m_zones.back().brushes.append(out.bytes());
    // Counted here because bytes() writes the count ahead of the joined brushes and cannot recover
    // it from them.
    ++m_zones.back().count;
    return *this;
}

GeometryWriter& GeometryWriter::renderBrush(uint32_t id, const RenderBrush& brush)
{
    return rawBrush('r', id, brush.body());
}

GeometryWriter& GeometryWriter::collisionBrush(uint32_t id, const std::string& mesh)
{
    return rawBrush('c', id, mesh);
}

GeometryWriter& GeometryWriter::zoneCount(uint32_t count)
{
    m_zoneCount = count;
    return *this;
}

std::string GeometryWriter::bytes() const
{
    BinaryWriter out;
    out.raw("ZEZOVGEOM01");
    out.raw(m_visWorld);
    // A negative value means that no count was set, so even 0 can be forced. Forcing 5 with two
    // zones begun writes 5 followed by those two zones.
    out.u32(m_zoneCount >= 0 ? static_cast<uint32_t>(m_zoneCount)
                             : static_cast<uint32_t>(m_zones.size()));
    for (const Zone& zone : m_zones)
        out.u32(zone.count).raw(zone.brushes);
    return out.bytes();
}
} // namespace tools
