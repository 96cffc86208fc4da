#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tools
{

// A bone of a boned model file: parents come before their children.
struct BonedModelBone
{
    std::string name;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f}; // x y z w
    int32_t parent = -1;
};

// A vertex weighted by up to four skeleton bones (255 for an unused entry).
struct BonedModelVertex
{
    float position[3] = {0.0f, 0.0f, 0.0f};
    float normal[3] = {0.0f, 0.0f, 1.0f};
    float texCoord[2] = {0.0f, 0.0f};
    uint8_t bones[4] = {255, 255, 255, 255};
    float weights[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// The geometry drawn with one shader: vertices and triangles indexing them.
struct BonedModelSection
{
    std::string shaderName;
    std::vector<BonedModelVertex> vertices;
    std::vector<std::array<uint16_t, 3>> triangles;
};

struct BonedModelFile
{
    uint32_t header = 1;
    std::vector<BonedModelBone> bones;
    std::vector<BonedModelSection> sections;
};

// What keeps the description from making a valid file (empty when it is valid): a parent
// that is not an earlier bone, more than 65535 bones, sections, vertices or triangles, a
// vertex bone outside the skeleton, a triangle index past its section's vertices, a
// triangle whose vertices use more than twelve bones.
std::string bonedModelProblem(const BonedModelFile& model);

// The model file's bytes, little-endian. Each section is cut into clusters of at most twelve
// palette bones: triangles in order, a new cluster whenever the next triangle's bones would
// not fit; vertices are copied into the clusters that use them, their bones become palette
// slots and the triangles index the cluster's vertices. Empty when bonedModelProblem finds a
// problem.
std::string writeBonedModel(const BonedModelFile& model);

} // namespace tools
