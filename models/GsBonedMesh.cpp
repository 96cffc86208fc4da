/*
 * Builds a skinned mesh from a text script and the binary model files it names. load() reads the
 * script once for file names and again, when the models are in, for tag, shadow and mip lines. A
 * model file is parsed into a ModelFile first, and only one that passes is turned into an
 * RcSkinnedModel; the first to pass also supplies the skeleton that the others share. The shader
 * group has to be found before the models, because their sections look up shaders in it. Mip
 * entries carry script numbering until dropMissingMips() translates them.
 */
#include "models/GsBonedMesh.h"

#include "base/BcArchive.h"
#include "base/BcFile.h"
#include "base/BcLog.h"
#include "base/BcMissingAssetReport.h"
#include "base/BcTokeniser.h"
#include "models/GsBonedMeshInstance.h"
#include "render/RcShader.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderManager.h"
#include "render/RcSkinnedModel.h"
#include "sound/SndAudioScript.h"

#include <algorithm>
#include <cstring>

// The contents of one model file, read in full and checked before anything is built.
struct GsBonedMesh::Cluster
{
    uint8_t palette[RcSkinnedModelSection::kPaletteSize];
    struct Vertex
    {
        float position[3];
        float normal[3];
        float texCoord[2];
        // Palette slots, not skeleton bones: a vertex with slot 2 follows bone palette[2] of its
        // cluster.
        uint8_t bones[4];
        float weights[4];
    };
    std::vector<Vertex> vertices;
    std::vector<uint16_t> triangles; // three per triangle, cluster-relative
};

struct GsBonedMesh::ModelFile
{
    struct Bone
    {
        BcString name;
        float position[3];
        float rotation[4]; // x y z w
        // -1 for a root, otherwise the position of an earlier bone in the same file.
        int32_t parent;
    };
    struct Section
    {
        BcString shaderName;
        std::vector<Cluster> clusters;
    };
    uint32_t header = 0;
    std::vector<Bone> bones;
    std::vector<Section> sections;
};

namespace
{

// Position 12, normal 12, texture coordinates 8, four slot bytes and weights 16: 52 in the file,
// whatever the size of the struct in memory.
constexpr uint32_t kVertexBytes = 52;
constexpr uint32_t kTriangleBytes = 6;
// The palette and two 16-bit counts, which even a cluster without vertices takes up.
constexpr uint32_t kClusterMinimumBytes = RcSkinnedModelSection::kPaletteSize + 4;
// A skinned model numbers its vertices and triangles in 16 bits.
constexpr uint32_t kMaxModelItems = 65535;

uint16_t readU16(BcStream& in)
{
    // Put together low byte first, whatever the host's byte order: the bytes 0x34, 0x12 give
    // 0x1234.
    uint8_t bytes[2] = {0, 0};
    in.serialise(bytes, 2);
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

void readFloats(BcStream& in, float* out, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        readFromStream(in, &out[i]);
}

// Strings of a model file are short names; a length beyond what is left fails the stream.
bool readName(BcStream& in, BcString& out)
{
    uint32_t length = 0;
    readFromStream(in, &length);
    // Checked before the buffer is sized, so a corrupt length cannot ask for a huge allocation.
    if (in.failed() || !in.checkCount(length, 1))
        return false;
    std::vector<char> bytes(length);
    if (length > 0)
        in.serialise(bytes.data(), length);
    out = BcString::fromBytes(bytes.data(), length);
    return !in.failed();
}

// Returns false in every case, so that a caller can log and refuse in one statement.
bool fail(const BcString& path, const char* problem)
{
    logError("GsBonedMesh: model file \"%s\" refused: %s\n", path.c_str(), problem);
    return false;
}

} // namespace

GsBonedMesh::GsBonedMesh()
{
    setInstanceFlags(kVisible);
}

GsBonedMesh::~GsBonedMesh() = default;

// Drops the drive and replaces the extension. Directory and file are joined with nothing between
// them, so the directory part has to bring its own trailing separator.
BcString GsBonedMesh::scriptPath(const BcString& name)
{
    BcString drive, directory, file, extension;
    name.splitPath(drive, directory, file, extension);
    BcString path = directory;
    path.append(file);
    path.appendCString(".bonedmodel");
    return path;
}

GsBonedMesh::ScriptFiles GsBonedMesh::readScriptFiles(const BcString& scriptPath)
{
    ScriptFiles files;
    {
        // Tells a missing script from an empty one, since both give no lines below. The block ends
        // the probe's life before the tokeniser takes the same path.
        BcFile probe;
        files.found = probe.open(scriptPath, BcFile::modeRead);
    }
    BcTokeniser tokeniser(scriptPath, true);
    for (; !tokeniser.atEnd(); tokeniser.nextLine())
    {
        // Words without a value are passed over. "model" lines add up in script order, while for
        // the other words the last line wins.
        if (tokeniser.tokenCount() < 2)
            continue;
        const BcString keyword = tokeniser.token(0);
        const BcString value = tokeniser.token(1);
        if (keyword.compareNoCase("model") == 0)
            files.models.push_back(value);
        else if (keyword.compareNoCase("animcfg") == 0)
            files.animConfig = value;
        else if (keyword.compareNoCase("partsys") == 0)
            files.particleScript = value;
        else if (keyword.compareNoCase("shader") == 0)
            files.shader = value;
        else if (keyword.compareNoCase("sphere") == 0)
            files.sphere = value;
        else if (keyword.compareNoCase("audio") == 0)
            files.audio = value;
        else if (keyword.compareNoCase("stencilshadow") == 0)
            files.stencilShadow = value;
    }
    return files;
}

int32_t GsBonedMesh::load(const BcString& name, const GsParticleGroupList& particleGroups,
                          SndAudioScript* audioBank)
{
    m_particleGroups = particleGroups;
    m_audioBank = audioBank;

    const BcString script = scriptPath(name);
    const ScriptFiles files = readScriptFiles(script);
    if (!files.found)
        reportMissingAsset(BcMissingAssetReport::kFile, script.c_str(), "GsBonedMesh");

    // Comes before the models: buildSkinnedModel() searches this group and puts m_shaderDirectory
    // in front of the names it does not find there.
    RcShaderManager::instance()->find(files.shader, shaderGroup());
    {
        BcString drive, directory, file, extension;
        files.shader.splitPath(drive, directory, file, extension);
        m_shaderDirectory = directory;
    }

    // Records which "model" line each loaded model came from. If the second of three lines fails,
    // m_modelLineIndex holds {0, 2}. A failure is seen by the list of models not growing.
    for (size_t i = 0; i < files.models.size(); ++i)
    {
        const size_t before = m_skinnedModels.size();
        readModelFile(files.models[i]);
        if (m_skinnedModels.size() > before)
            m_modelLineIndex.push_back(static_cast<int32_t>(i));
    }

    readTags(script);
    // Needs both the mip lines from readTags() and the finished m_modelLineIndex.
    dropMissingMips();
    // Added after the translation, so this 0 already means the first loaded model. With a single
    // entry, every size selects it.
    if (m_mipModels.empty())
        m_mipModels.push_back(GsMipModelInfo{100000000.0f, 0});

    if (!files.animConfig.isEmpty())
    {
        logMessage("    Anim configuration file: %s\n", files.animConfig.c_str());
        readAnimConfig(files.animConfig);
    }
    if (!files.sphere.isEmpty())
    {
        logMessage("    Sphere collision file: %s\n", files.sphere.c_str());
        readSphereFile(files.sphere);
    }
    // Only the presence of a value counts here; its text is not looked at.
    if (!files.stencilShadow.isEmpty())
        m_stencilShadow = 1;
    // The result is 1 even when files were missing or refused; those show up in the reports and
    // the log, and the mesh keeps what did load.
    return 1;
}

// ---- Model files

bool GsBonedMesh::parseModelFile(BcArchive& in, const BcString& path, ModelFile& file)
{
    // Counts are tested against the bytes left before anything is sized by them. On failure `file`
    // may be partly filled, so the caller must discard it.
    readFromStream(in, &file.header);
    const uint16_t boneCount = readU16(in);
    // The smallest bone takes 36 bytes: a name length of 4, seven floats and a 4-byte parent.
    if (in.failed() || !in.checkCount(boneCount, 4 + 28 + 4))
        return fail(path, "the bone count runs past the end");
    file.bones.resize(boneCount);
    for (uint32_t b = 0; b < boneCount; ++b)
    {
        ModelFile::Bone& bone = file.bones[b];
        if (!readName(in, bone.name))
            return fail(path, "a bone name runs past the end");
        readFloats(in, bone.position, 3);
        readFloats(in, bone.rotation, 4);
        readFromStream(in, &bone.parent);
        if (in.failed())
            return fail(path, "a bone runs past the end");
        // Parents come first: the skeleton updates in array order.
        if (bone.parent < -1 || bone.parent >= static_cast<int32_t>(b))
            return fail(path, "a bone's parent is not an earlier bone");
    }

    const uint16_t sectionCount = readU16(in);
    // At least 6 bytes a section: a name length of 4 and a 16-bit cluster count.
    if (in.failed() || !in.checkCount(sectionCount, 6))
        return fail(path, "the shader count runs past the end");
    file.sections.resize(sectionCount);
    uint32_t totalVertices = 0;
    uint32_t totalTriangles = 0;
    for (ModelFile::Section& section : file.sections)
    {
        if (!readName(in, section.shaderName))
            return fail(path, "a shader name runs past the end");
        const uint16_t clusterCount = readU16(in);
        if (in.failed() || !in.checkCount(clusterCount, kClusterMinimumBytes))
            return fail(path, "the cluster count runs past the end");
        section.clusters.resize(clusterCount);
        for (Cluster& cluster : section.clusters)
        {
            in.serialise(cluster.palette, RcSkinnedModelSection::kPaletteSize);
            uint32_t paletteSize = 0;
            for (uint8_t bone : cluster.palette)
            {
                // Empty slots are allowed anywhere in the palette, so the scan goes on past them.
                if (bone == RcSkinnedModelSection::kUnusedSlot)
                    continue;
                if (bone >= boneCount)
                    return fail(path, "a bone palette names a bone the skeleton lacks");
                ++paletteSize;
            }
            const uint16_t vertexCount = readU16(in);
            const uint16_t triangleCount = readU16(in);
            // 10 vertices and 4 triangles need 520 + 24 = 544 bytes. This one test covers all the
            // reads of the cluster below.
            if (in.failed() ||
                !in.checkCount(uint64_t(vertexCount) * kVertexBytes +
                                   uint64_t(triangleCount) * kTriangleBytes,
                               1))
                return fail(path, "a cluster runs past the end");
            // The totals run over the whole file, not one section, because its clusters all end up
            // in the same skinned model.
            totalVertices += vertexCount;
            totalTriangles += triangleCount;
            if (totalVertices > kMaxModelItems || totalTriangles > kMaxModelItems)
                return fail(path, "more than 65535 vertices or triangles");
            cluster.vertices.resize(vertexCount);
            for (Cluster::Vertex& vertex : cluster.vertices)
            {
                readFloats(in, vertex.position, 3);
                readFloats(in, vertex.normal, 3);
                readFloats(in, vertex.texCoord, 2);
                in.serialise(vertex.bones, 4);
                readFloats(in, vertex.weights, 4);
                // The range test has to precede the palette lookup, which would otherwise read
                // past the array. A slot marked unused is accepted whatever its weight.
                for (uint8_t slot : vertex.bones)
                    if (slot != RcSkinnedModelSection::kUnusedSlot &&
                        (slot >= RcSkinnedModelSection::kPaletteSize ||
                         cluster.palette[slot] == RcSkinnedModelSection::kUnusedSlot))
                        return fail(path, "a vertex blends a slot its palette leaves empty");
            }
            cluster.triangles.resize(size_t(triangleCount) * 3);
            for (uint16_t& index : cluster.triangles)
            {
                // Indices count from the cluster's own first vertex: with 10 vertices, 0 to 9
                // pass. A cluster without vertices can therefore have no triangles.
                index = readU16(in);
                if (index >= vertexCount)
                    return fail(path, "a triangle names a vertex past its cluster");
            }
            if (in.failed())
                return fail(path, "a cluster runs past the end");
            (void)paletteSize;
        }
    }
    return !in.failed() || fail(path, "the file ends early");
}

bool GsBonedMesh::readModelFile(const BcString& path)
{
    BcArchive archive;
    if (!archive.open(path, false))
    {
        reportMissingAsset(BcMissingAssetReport::kFile, path.c_str(), "GsBonedMesh");
        return false;
    }
    ModelFile file;
    // The mesh is not touched until the whole file has parsed, so a file refused here leaves it as
    // it was.
    const bool good = parseModelFile(archive, path, file);
    archive.close();
    if (!good)
        return false;

    m_headerWord = file.header;
    // Still empty if earlier files were refused, so the first file to pass gives the skeleton. Its
    // palettes were checked against its own bones, which means the test below can only stop later
    // files: with a skeleton of 20 bones, a palette naming bone 22 is refused even if its own file
    // has 25.
    if (m_skinnedModels.empty())
        buildSkeleton(file);
    // Every model of a script is skinned by the first file's skeleton.
    for (const ModelFile::Section& section : file.sections)
        for (const Cluster& cluster : section.clusters)
            for (uint8_t bone : cluster.palette)
                if (bone != RcSkinnedModelSection::kUnusedSlot && bone >= m_skeleton.boneCount())
                    return fail(path, "a bone palette names a bone the model's skeleton lacks");

    auto model = std::make_unique<RcSkinnedModel>();
    buildSkinnedModel(file, *model);
    // Reached only on success; load() relies on the list growing by one to pair the model with its
    // script line.
    m_skinnedModels.push_back(std::move(model));
    return true;
}

void GsBonedMesh::buildSkeleton(const ModelFile& file)
{
    m_skeleton.setBoneCount(static_cast<uint32_t>(file.bones.size()));
    for (uint32_t i = 0; i < file.bones.size(); ++i)
    {
        const ModelFile::Bone& record = file.bones[i];
        GsBone& bone = m_skeleton.bone(i);
        bone.setName(record.name);
        // The file's order x, y, z, w is passed on unchanged.
        bone.rotation() = BcQuaternion(record.rotation[0], record.rotation[1], record.rotation[2],
                                       record.rotation[3]);
        bone.position() = BcVector3(record.position[0], record.position[1], record.position[2]);
        bone.rotation().toMatrix(bone.localMatrix());
        bone.localMatrix().setTranslation(bone.position());
        bone.setParentIndex(record.parent);
    }
    // Order matters: the first update derives the matrices from the local poses set above, and the
    // bind pose and bone lengths are taken from that result.
    m_skeleton.update();
    m_skeleton.captureBindPose();
    m_skeleton.measureBoneLengths();
    // The skin matrices of the first update predate the bind pose: brought to it (identity),
    // so that instances start skinned by the bind pose.
    m_skeleton.update();
}

// Replays the parsed file into the model's builder. A section gets one shader and may hold several
// clusters, each with its own palette, vertices and triangles; the begin and end calls have to
// keep this nesting.
void GsBonedMesh::buildSkinnedModel(const ModelFile& file, RcSkinnedModel& model)
{
    RcShaderManager* shaders = RcShaderManager::instance();
    RcShaderGroup* group = shaderGroup().get();
    model.beginBuild();
    for (const ModelFile::Section& section : file.sections)
    {
        BcString drive, directory, shaderName, extension;
        section.shaderName.splitPath(drive, directory, shaderName, extension);
        shaderName.append(extension);
        // The name is cut to file and extension and normalised before the search, and the default
        // shader's path is built from that same form.
        RcShaderManager::normaliseShaderName(shaderName);
        uint32_t index = 0;
        RcShader* shader = group ? group->findShader(shaderName, &index) : nullptr;
        // A shader the group lacks is created in it, and the index taken is that of the group's
        // last entry. Without a group the section gets a null shader and index 0.
        if (!shader && group)
        {
            BcString imagePath = m_shaderDirectory;
            imagePath.append(shaderName);
            shader = shaders->createDefaultShader(imagePath, group);
            index = group->shaderCount() - 1;
        }
        model.beginSection(shader, index);
        for (const Cluster& cluster : section.clusters)
        {
            model.setBonePalette(cluster.palette);
            for (const Cluster::Vertex& v : cluster.vertices)
            {
                // Blend, normal, colour and texture coordinates are set before addVertex(), which
                // completes the vertex with its position.
                model.setBlend(v.weights, v.bones);
                model.setNormal(v.normal[0], v.normal[1], v.normal[2]);
                // The file has no vertex colours, so all four channels are set to full.
                model.setColour(0xFFFFFFFFu);
                model.setTexCoord(v.texCoord[0], v.texCoord[1]);
                model.addVertex(v.position[0], v.position[1], v.position[2]);
            }
            model.endVertices();
            // Indices are handed over still relative to the cluster. Testing t + 2 keeps the loop
            // from running on an empty list.
            for (size_t t = 0; t + 2 < cluster.triangles.size(); t += 3)
                model.addTriangle(cluster.triangles[t], cluster.triangles[t + 1],
                                  cluster.triangles[t + 2]);
            model.endTriangles();
            model.endSection();
        }
        model.endBuildSection();
    }
    model.endBuild();
}

// ---- Second pass

void GsBonedMesh::readTags(const BcString& scriptPath)
{
    BcTokeniser tokeniser(scriptPath, true);
    for (; !tokeniser.atEnd(); tokeniser.nextLine())
    {
        // Each word has its own minimum token count, and a shorter line is ignored without a
        // message.
        const uint32_t count = tokeniser.tokenCount();
        const BcString keyword = tokeniser.token(0);
        if (keyword.compareNoCase("tagbone") == 0 && count >= 3)
            addTagBone(tokeniser.token(1), tokeniser.token(2));
        else if (keyword.compareNoCase("shadow") == 0 && count >= 2)
            setShadow(static_cast<float>(tokeniser.token(1).toFloat()) * 0.5f, count >= 3 ? 1 : 0);
        else if (keyword.compareNoCase("mipmodel") == 0 && count >= 3)
            m_mipModels.push_back(GsMipModelInfo{static_cast<float>(tokeniser.token(2).toFloat()),
                                                 tokeniser.token(1).toInt()});
    }
}

void GsBonedMesh::dropMissingMips()
{
    std::vector<GsMipModelInfo> kept;
    for (GsMipModelInfo mip : m_mipModels)
    {
        // Turns a script line number into a position among the loaded models. With {0, 2} loaded,
        // mip model 2 becomes 1 and mip model 1 is dropped.
        const auto found =
            std::find(m_modelLineIndex.begin(), m_modelLineIndex.end(), mip.modelIndex);
        if (found == m_modelLineIndex.end())
        {
            logError("GsBonedMesh: \"%s\" drops mip model %d, which did not load\n",
                     name().c_str(), mip.modelIndex);
            continue;
        }
        mip.modelIndex = static_cast<int32_t>(found - m_modelLineIndex.begin());
        kept.push_back(mip);
    }
    // The kept entries stay in script order, which selectMipModel() depends on.
    m_mipModels.swap(kept);
}

// ---- Queries

BcString GsBonedMesh::tagBone(const BcString& tag)
{
    // Upper-cased as in addTagBone(), so the case of a tag does not matter; the bone name comes
    // back in upper case.
    return m_tagBones[tag.upperCased()];
}

void GsBonedMesh::addTagBone(const BcString& tag, const BcString& bone)
{
    m_tagBones.insert(tag.upperCased(), bone.upperCased(), 1);
}

// Changes the first loaded model only; further mip models keep their shaders, and the mesh's own
// group is not exchanged.
void GsBonedMesh::setShaders(const RcResourcePointer& group, int32_t replace)
{
    RcSkinnedModel* main = skinnedModel(0);
    if (!main || !group)
        return;
    const uint32_t slots = shaderGroup() ? shaderGroup()->shaderCount() : 0;
    // Limited by the smaller group: with 4 slots and a group of 2, only indices 0 and 1 are read.
    const uint32_t count = std::min(slots, group->shaderCount());
    for (uint32_t i = 0; i < count; ++i)
    {
        // With `replace` a shader goes to the section slot of its own index; without it the model
        // matches shaders by name, so the order of the group does not matter.
        if (replace)
            main->setSectionShader(i, group->shaderAt(i));
        else
            main->replaceShaderByName(group->shaderAt(i));
    }
}

RcSkinnedModel* GsBonedMesh::selectMipModel(float size) const
{
    if (m_mipModels.empty())
        return nullptr;
    // The first threshold strictly above the size wins, so script lines should come in ascending
    // order. With 10 and 50, size 10 takes the second entry, and size 60 falls through to the
    // last.
    for (const GsMipModelInfo& mip : m_mipModels)
        if (mip.threshold > size)
            return skinnedModel(static_cast<uint32_t>(mip.modelIndex));
    return skinnedModel(static_cast<uint32_t>(m_mipModels.back().modelIndex));
}

RcSkinnedModel* GsBonedMesh::firstMipModel() const
{
    // First and last follow the order of the script's mip lines, not that of the thresholds.
    return m_mipModels.empty() ? nullptr
                               : skinnedModel(static_cast<uint32_t>(m_mipModels.front().modelIndex));
}

RcSkinnedModel* GsBonedMesh::lastMipModel() const
{
    return m_mipModels.empty() ? nullptr
                               : skinnedModel(static_cast<uint32_t>(m_mipModels.back().modelIndex));
}

void GsBonedMesh::semaphoreInfosFor(int32_t number, std::vector<const GsSemaphoreInfo*>& out) const
{
    // Old contents are dropped even when nothing matches. Several infos may share a number and are
    // returned in stored order; the mesh still owns them, so the pointers must not be deleted or
    // outlive it.
    out.clear();
    for (const std::unique_ptr<GsSemaphoreInfo>& info : m_semaphoreInfos)
        if (info->number == number)
            out.push_back(info.get());
}
