/*
 * Checks a boned model and writes its bytes. bonedModelProblem runs first, and the cutting and
 * writing rely on what it has proved: indices in range, and no triangle that needs more bones than
 * a palette holds. cutClusters then splits each section into clusters with their own vertex
 * numbering, and writeBonedModel writes these out, turning skeleton bone numbers into palette
 * slots.
 */
#include "tools/BonedModelWriter.h"

#include "tools/BinaryWriter.h"

#include <algorithm>
#include <map>

namespace tools
{

namespace
{

constexpr size_t kPaletteSize = 12;
constexpr size_t kMaxCount = 65535;

// The skeleton bones a vertex is really weighted by.
std::vector<uint8_t> bonesOf(const BonedModelVertex& vertex)
{
    // Entries of 255 are skipped and repeats kept once, in first-seen order: {3, 3, 255, 7} gives
    // {3, 7}. The weights are not consulted, so a named bone with weight zero still needs a
    // palette slot.
    std::vector<uint8_t> bones;
    for (int i = 0; i < 4; ++i)
        if (vertex.bones[i] != 255 &&
            std::find(bones.begin(), bones.end(), vertex.bones[i]) == bones.end())
            bones.push_back(vertex.bones[i]);
    return bones;
}

// A piece of a section small enough for one bone palette. `local` and `order` are inverse views of
// one numbering and must grow together: order[local[v]] is v.
struct Cluster
{
    std::vector<uint8_t> palette;
    std::map<uint16_t, uint16_t> local; // section vertex -> cluster vertex
    std::vector<uint16_t> order;        // section vertices in cluster order
    std::vector<std::array<uint16_t, 3>> triangles;
};

// Greedy: only the last cluster is open to new triangles, which keeps the section's triangle order
// but may repeat a bone set in a later cluster. It needs a section that passed bonedModelProblem,
// because it indexes vertices unchecked and a fresh cluster takes its first triangle whatever its
// bone count.
std::vector<Cluster> cutClusters(const BonedModelSection& section)
{
    std::vector<Cluster> clusters;
    for (const std::array<uint16_t, 3>& triangle : section.triangles)
    {
        std::vector<uint8_t> needed;
        for (uint16_t v : triangle)
            for (uint8_t bone : bonesOf(section.vertices[v]))
                if (std::find(needed.begin(), needed.end(), bone) == needed.end())
                    needed.push_back(bone);
        bool fits = !clusters.empty();
        if (fits)
        {
            Cluster& last = clusters.back();
            size_t added = 0;
            for (uint8_t bone : needed)
                if (std::find(last.palette.begin(), last.palette.end(), bone) == last.palette.end())
                    ++added;
            // With ten bones in the palette, a triangle that needs four, two of them already
            // there, makes 12 and fits; a third new bone would make 13 and start a new cluster.
            // The vertex test assumes that all three corners are new, so the counts stay within 16
            // bits.
            fits = last.palette.size() + added <= kPaletteSize &&
                   last.order.size() + 3 <= kMaxCount && last.triangles.size() < kMaxCount;
        }
        if (!fits)
            clusters.emplace_back();
        // Taken only now, since emplace_back may have moved the clusters.
        Cluster& cluster = clusters.back();
        for (uint8_t bone : needed)
            if (std::find(cluster.palette.begin(), cluster.palette.end(), bone) ==
                cluster.palette.end())
                cluster.palette.push_back(bone);
        std::array<uint16_t, 3> local{};
        for (int i = 0; i < 3; ++i)
        {
            auto found = cluster.local.find(triangle[i]);
            if (found == cluster.local.end())
            {
                // The new local index is the length of `order` before the push below, so the two
                // steps must keep this sequence.
                found = cluster.local.emplace(triangle[i], static_cast<uint16_t>(cluster.order.size()))
                            .first;
                cluster.order.push_back(triangle[i]);
            }
            local[i] = found->second;
        }
        cluster.triangles.push_back(local);
    }
    return clusters;
}

} // namespace

std::string bonedModelProblem(const BonedModelFile& model)
{
    if (model.bones.size() > kMaxCount || model.sections.size() > kMaxCount)
        return "more than 65535 bones or sections";
    // A parent must have a smaller index than its child, so bone 0 can only have -1, and cycles
    // are impossible.
    for (size_t b = 0; b < model.bones.size(); ++b)
        if (model.bones[b].parent < -1 || model.bones[b].parent >= static_cast<int32_t>(b))
            return "bone " + std::to_string(b) + "'s parent is not an earlier bone";
    size_t vertices = 0;
    size_t triangles = 0;
    for (const BonedModelSection& section : model.sections)
    {
        for (const BonedModelVertex& vertex : section.vertices)
            for (uint8_t bone : bonesOf(vertex))
                if (bone >= model.bones.size())
                    return "a vertex names a bone outside the skeleton";
        for (const std::array<uint16_t, 3>& triangle : section.triangles)
        {
            std::vector<uint8_t> needed;
            for (uint16_t v : triangle)
            {
                // This test must come before the lookup below, which would otherwise read past the
                // vertices.
                if (v >= section.vertices.size())
                    return "a triangle index is past its section's vertices";
                for (uint8_t bone : bonesOf(section.vertices[v]))
                    if (std::find(needed.begin(), needed.end(), bone) == needed.end())
                        needed.push_back(bone);
            }
            if (needed.size() > kPaletteSize)
                return "a triangle uses more than twelve bones";
        }
        vertices += section.triangles.size() * 3; // at most, once cut into clusters
        triangles += section.triangles.size();
    }
    if (triangles > kMaxCount)
        return "more than 65535 triangles";
    (void)vertices;
    return std::string();
}

std::string writeBonedModel(const BonedModelFile& model)
{
    if (!bonedModelProblem(model).empty())
        return std::string();
    BinaryWriter out;
    out.u32(model.header);
    out.u16(static_cast<uint16_t>(model.bones.size()));
    for (const BonedModelBone& bone : model.bones)
    {
        out.string(bone.name);
        for (float v : bone.position)
            out.f32(v);
        for (float v : bone.rotation)
            out.f32(v);
        out.i32(bone.parent);
    }
    out.u16(static_cast<uint16_t>(model.sections.size()));
    // Counts vertices as written: one used by two clusters counts twice. The total is known only
    // after cutting, so the limit is tested at the end and the bytes built so far are dropped.
    size_t totalVertices = 0;
    for (const BonedModelSection& section : model.sections)
    {
        out.string(section.shaderName);
        const std::vector<Cluster> clusters = cutClusters(section);
        // Each cluster holds at least one triangle and the model has at most 65535, so this count
        // fits 16 bits.
        out.u16(static_cast<uint16_t>(clusters.size()));
        for (const Cluster& cluster : clusters)
        {
            // The palette takes twelve bytes whatever its length, with 255 in the unused slots.
            for (size_t i = 0; i < kPaletteSize; ++i)
                out.u8(i < cluster.palette.size() ? cluster.palette[i] : 255);
            out.u16(static_cast<uint16_t>(cluster.order.size()));
            out.u16(static_cast<uint16_t>(cluster.triangles.size()));
            totalVertices += cluster.order.size();
            for (uint16_t v : cluster.order)
            {
                const BonedModelVertex& vertex = section.vertices[v];
                for (float f : vertex.position)
                    out.f32(f);
                for (float f : vertex.normal)
                    out.f32(f);
                for (float f : vertex.texCoord)
                    out.f32(f);
                for (int i = 0; i < 4; ++i)
                {
                    // With the palette {7, 2}, the bones {2, 255, 7, 255} are written as 1, 255,
                    // 0, 255.
                    const auto slot =
                        std::find(cluster.palette.begin(), cluster.palette.end(), vertex.bones[i]);
                    out.u8(vertex.bones[i] == 255 || slot == cluster.palette.end()
                               ? 255
                               : static_cast<uint8_t>(slot - cluster.palette.begin()));
                }
                for (float f : vertex.weights)
                    out.f32(f);
            }
            // These indices are the cluster's own, so they count from 0 in each cluster.
            for (const std::array<uint16_t, 3>& triangle : cluster.triangles)
                for (uint16_t index : triangle)
                    out.u16(index);
        }
    }
    // The engine numbers a model's vertices in 16 bits.
    if (totalVertices > kMaxCount)
        return std::string();
    return out.bytes();
}

} // namespace tools
