#pragma once

#include "base/BcHashTable.h"
#include "base/BcPooledString.h"
#include "base/BcString.h"
#include "models/GsEmitterBinding.h"
#include "models/GsMeshResource.h"
#include "models/GsMipModelInfo.h"
#include "models/GsModelSphere.h"
#include "models/GsParticleGroupList.h"
#include "models/GsSemaphoreInfo.h"
#include "models/GsSkeleton.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class BcArchive;
class GsBonedMeshInstance;
class RcSkinnedModel;
class SndAudioScript;

// A skinned model loaded from its ".bonedmodel" script: the skinned models of its model files
// (index 0 the main one, the others mips), the skeleton of the first file, the shaders, the
// anim configuration (semaphore events, setup events, bound emitters), collision spheres and
// the audio bank its events play from. Instances (GsBonedMeshInstance) pose and draw it.
//
// Model files are checked before anything is built from them: a file with counts past its
// end, a parent that is not an earlier bone, a palette naming a bone the skeleton lacks, a
// blend slot past the palette, or a triangle index past its cluster is refused (logged) and
// adds no skinned model; mip entries naming a model that did not load are dropped.
class GsBonedMesh : public GsMeshResource
{
    BC_DECLARE_CLASS(GsBonedMesh, GsMeshResource)

public:
    // The script's file names, as the first pass collects them.
    struct ScriptFiles
    {
        std::vector<BcString> models;
        BcString animConfig;
        BcString particleScript;
        BcString shader;
        BcString sphere;
        BcString audio;
        BcString stencilShadow;
        bool found = false; // the script could be opened
    };

    GsBonedMesh();
    ~GsBonedMesh() override;

    // The script read for a model name: its directory and file name with ".bonedmodel"
    // (drive and extension dropped).
    static BcString scriptPath(const BcString& name);
    // First pass: the file names of the script (every "model" line, the last of the others).
    static ScriptFiles readScriptFiles(const BcString& scriptPath);

    // Fills the model from the script of `name`; always 1 (a missing script or file is
    // logged and leaves the model without it).
    int32_t load(const BcString& name, const GsParticleGroupList& particleGroups,
                 SndAudioScript* audioBank);

    // Reads one model file; false (logged) when it is missing or refused, which adds nothing.
    bool readModelFile(const BcString& path);
    // Reads the anim configuration up to its first bad line; true when it reached the end.
    bool readAnimConfig(const BcString& path);
    // Appends the spheres of a sphere file; lines short of six words are logged and skipped.
    void readSphereFile(const BcString& path);

    // The bone named for the tag (upper case); an empty string for a tag no line named, which
    // is then added with an empty name.
    BcString tagBone(const BcString& tag);
    void addTagBone(const BcString& tag, const BcString& bone);

    // Puts the group's shaders on the main skinned model: slot by slot when `replace`, else
    // each replacing the section shader of its name. Changes every instance's look.
    void setShaders(const RcResourcePointer& group, int32_t replace);
    // The skinned model of the first mip entry whose threshold exceeds `size`, else of the
    // last entry; null for a model without skinned models.
    RcSkinnedModel* selectMipModel(float size) const;
    // The skinned model of the first (largest) or last (smallest) mip entry; null without one.
    RcSkinnedModel* firstMipModel() const;
    RcSkinnedModel* lastMipModel() const;

    // A new instance owned by the caller, who deletes it before the model goes. A given
    // shader group replaces the main model's shaders of the same names (for every instance)
    // and gives the instance's layer contexts.
    GsBonedMeshInstance* createInstance(const RcResourcePointer& shaderGroup);

    // True the first time a problem of the model's data is reported (its text as the key).
    bool firstReport(const BcString& problem) const
    {
        return m_reported.insert(problem.c_str()).second;
    }

    // The semaphore infos of semaphore `number`, in file order.
    void semaphoreInfosFor(int32_t number, std::vector<const GsSemaphoreInfo*>& out) const;

    uint32_t skinnedModelCount() const { return static_cast<uint32_t>(m_skinnedModels.size()); }
    RcSkinnedModel* skinnedModel(uint32_t index) const
    {
        return index < m_skinnedModels.size() ? m_skinnedModels[index].get() : nullptr;
    }
    const GsSkeleton& templateSkeleton() const { return m_skeleton; }
    const GsParticleGroupList& particleGroups() const { return m_particleGroups; }
    const std::vector<GsEmitterBinding>& emitterBindings() const { return m_emitterBindings; }
    const std::vector<std::unique_ptr<GsSemaphoreInfo>>& semaphoreInfos() const
    {
        return m_semaphoreInfos;
    }
    const std::vector<std::vector<BcPooledString>>& setupInfos() const { return m_setupInfos; }
    const std::vector<GsModelSphere>& spheres() const { return m_spheres; }
    uint32_t headerWord() const { return m_headerWord; }
    SndAudioScript* audioBank() const { return m_audioBank; }
    const std::vector<GsMipModelInfo>& mipModels() const { return m_mipModels; }
    int32_t stencilShadow() const { return m_stencilShadow; }

private:
    struct Cluster;
    struct ModelFile;

    // Second pass: "tagbone", "shadow" and "mipmodel" lines.
    void readTags(const BcString& scriptPath);
    // Reads and checks the whole file into `file`; false (logged) on the first problem.
    static bool parseModelFile(BcArchive& archive, const BcString& path, ModelFile& file);
    void buildSkeleton(const ModelFile& file);
    void buildSkinnedModel(const ModelFile& file, RcSkinnedModel& model);
    void dropMissingMips();

    std::vector<std::unique_ptr<RcSkinnedModel>> m_skinnedModels;
    GsSkeleton m_skeleton;
    GsParticleGroupList m_particleGroups;
    std::vector<GsEmitterBinding> m_emitterBindings;
    std::vector<std::unique_ptr<GsSemaphoreInfo>> m_semaphoreInfos;
    std::vector<std::vector<BcPooledString>> m_setupInfos;
    std::vector<GsModelSphere> m_spheres;
    uint32_t m_headerWord = 0;
    SndAudioScript* m_audioBank = nullptr;
    BcHashTable<BcString, BcString> m_tagBones;
    std::vector<GsMipModelInfo> m_mipModels;
    int32_t m_stencilShadow = 0;
    BcString m_shaderDirectory; // of the ".shader" file, for shaders it lacks
    // Index of each loaded skinned model in the script's "model" lines (a refused file
    // leaves a gap); mip entries use the script's numbering.
    std::vector<int32_t> m_modelLineIndex;
    mutable std::set<std::string> m_reported;
};
