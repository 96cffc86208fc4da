#pragma once

#include "render/RcResourcePointer.h"
#include "world/GsModelObject.h"

#include <cstdint>
#include <memory>

class GsAnimPlayer;
class GsAnimSet;
class GsAnimStateList;
class GsBonedMesh;
class GsBonedMeshInstance;

// The human figure the player editor shows on the front-end stage, idling. Its look is one
// of sixteen skin shader sets "Human_1_b_c", chosen by the second and third appearance
// digits. The front end makes two and loads them with its assets; the editor shows and hides
// them. The figure's mesh instance and its idle state are made the first time it is shown and
// kept, so that showing it again only lists the same instance. A model or an idle animation
// that did not load leaves the figure unseen (logged once); the editor works on without it.
// Main thread only.
class EditorModel : public GsModelObject
{
    BC_DECLARE_CLASS(EditorModel, GsModelObject)

public:
    static constexpr int32_t kCodeCount = 4;
    static constexpr uint32_t kStateCapacity = 32;
    static const char* const kModelPath;
    static const char* const kIdleAnimationPath;
    static const char* const kIdleSetName;

    EditorModel();
    ~EditorModel() override;

    // The shader file of appearance digits (1, b, c), b and c 1-4.
    static BcString codeShaderPath(int32_t second, int32_t third);

    // Requests the model and the idle animation for the next loading pass and finds the
    // sixteen shader sets.
    void load();
    // Lists the figure as the object's render item and starts the idle from its start;
    // nothing when it is shown already or has nothing to show.
    void show();
    // Makes the shader set of the current appearance the model's.
    void applyShader();
    // Each drawn frame while shown: the idle moves on by the frame time, the skeleton is
    // posed and the render items are placed.
    void updateAnimation();
    void updateRenderItems() override;
    // Lets go of everything the front end's resource level owns (the figure, its model and
    // animation, the shader sets) before that level goes; the object is then empty.
    void unloadModel();

    // The appearance indices accept 0 to 3 only; anything else is ignored.
    void setSecondCodeIndex(int32_t index);
    void setThirdCodeIndex(int32_t index);
    bool shown() const { return !items.empty(); }

    GsBonedMesh* mesh = nullptr; // a resource of the front end's level
    RcResourcePointer codeShaders[kCodeCount][kCodeCount];
    std::unique_ptr<GsBonedMeshInstance> meshInstance;
    GsAnimSet* idleAnimation = nullptr; // a resource of the front end's level
    std::unique_ptr<GsAnimPlayer> animPlayer;
    std::unique_ptr<GsAnimStateList> stateList;
    int32_t firstCodeIndex = 0; // always 0
    int32_t secondCodeIndex = 0;
    int32_t thirdCodeIndex = 0;

private:
    // Logs a missing piece once per object.
    void reportMissing(uint32_t bit, const char* what);

    uint32_t m_reported = 0;
};
