#pragma once

#include "base/BcPooledString.h"
#include "base/BcString.h"
#include "world/GsDestroyNotifier.h"
#include "world/GsTransform.h"
#include "world/GsWorldObject.h"

#include <cstdint>

class GsBonedMeshInstance;
class GsModelObject;

// A named object glued to one bone of a model object: every frame it takes the bone's world
// position and rotation. Until the model object exists and has an item it looks for it
// again each frame; a bone the model lacks leaves it where it is.
class BonePos : public GsWorldObject, public GsDestroyObserver
{
    BC_DECLARE_CLASS(BonePos, GsWorldObject)

public:
    // `modelName` is pooled in the object registry's names.
    BonePos(const BcString& name, const BcPooledString& modelName, const BcString& boneName);
    ~BonePos() override;

    void frameUpdate() override;
    // The model object went away: look for one of that name again.
    void notifierDestroyed(GsDestroyNotifier* notifier) override;

    GsModelObject* model() const { return m_model; }
    GsBonedMeshInstance* modelInstance() const { return m_instance; }
    // -1 while unbound or when the model lacks the bone.
    int32_t boneIndex() const { return m_boneIndex; }

private:
    // Finds the model object by name; false (reported once for another kind) when none.
    bool findModel();
    // Finds the model object and, once it has an item, the bone; false without an item.
    bool bind();
    void unbind();

    BcPooledString m_modelName;
    BcString m_boneName;
    GsModelObject* m_model = nullptr;
    GsBonedMeshInstance* m_instance = nullptr;
    int32_t m_boneIndex = -1;
    // A name held by an object of another kind is reported once.
    bool m_reportedWrongKind = false;
    GsTransform m_ownTransform;
};
