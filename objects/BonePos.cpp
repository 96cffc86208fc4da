/*
 * Keeps a world object placed on one bone of a named model object. Each frameUpdate runs bind,
 * which looks the model up by name when none is held and resolves the bone index when the model's
 * first item changes, then writes the placed bone's rotation and position into m_ownTransform. The
 * model pointer, item and index persist between frames, and the observer registration made in
 * findModel lets notifierDestroyed clear them when the model dies.
 */
#include "objects/BonePos.h"

#include "base/BcLog.h"
#include "base/BcMatrix4.h"
#include "models/GsBonedMeshInstance.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsModelObject.h"
#include "world/GsObjectRegistry.h"
#include "world/GsWorldObjectManager.h"

BonePos::BonePos(const BcString& name, const BcPooledString& modelName, const BcString& boneName)
    : GsWorldObject(name, &m_ownTransform), m_modelName(modelName), m_boneName(boneName)
{
    GsMessageTargetRegistry::instance()->remove(this);
    GsWorldObjectManager::instance()->add(this);
}

BonePos::~BonePos()
{
    GsWorldObjectManager::instance()->remove(this);
    unbind();
}

void BonePos::unbind()
{
    if (m_model)
        m_model->removeObserver(this);
    m_model = nullptr;
    m_instance = nullptr;
    m_boneIndex = -1;
}

void BonePos::notifierDestroyed(GsDestroyNotifier* notifier)
{
    if (m_model && notifier == static_cast<GsDestroyNotifier*>(m_model))
    {
        // Cleared first so that unbind skips removeObserver on a notifier already being destroyed.
        m_model = nullptr;
        unbind();
    }
}

bool BonePos::findModel()
{
    GsNamedObject* found = GsObjectRegistry::instance()->findObject(m_modelName);
    if (!found)
        return false;
    // The static_cast below relies on this kind check.
    if (!found->isKindOf(GsModelObject::staticClassId()))
    {
        if (!m_reportedWrongKind)
            logMessage("BonePos %s: \"%s\" is no model object; it is not followed",
                       nameId().c_str(), m_modelName.c_str());
        m_reportedWrongKind = true;
        return false;
    }
    m_model = static_cast<GsModelObject*>(found);
    m_model->addObserver(this);
    return true;
}

bool BonePos::bind()
{
    if (!m_model && !findModel())
        return false;
    // The model's type may replace or drop its items: the bone is looked up on the first
    // item the model has now.
    GsBonedMeshInstance* first = m_model->items.empty() ? nullptr : m_model->items.front();
    // The search runs only when the first item differs from the cached one, so a bone that was not
    // found stays at -1 until the item changes.
    if (first != m_instance)
    {
        m_instance = first;
        m_boneIndex = first ? first->findBone(m_boneName) : -1;
    }
    return m_instance != nullptr;
}

void BonePos::frameUpdate()
{
    if (!bind() || m_boneIndex < 0 ||
        static_cast<uint32_t>(m_boneIndex) >= m_instance->skeleton().boneCount())
        return;
    // The bone's model-space matrix placed by the model object's transform.
    BcMatrix4 placement;
    m_model->transform()->toMatrix(placement);
    BcMatrix4 world = m_instance->bone(static_cast<uint32_t>(m_boneIndex)).worldMatrix();
    world.multiplyAssign(placement);
    world.eulerAngles(m_ownTransform.rotation);
    world.translation(m_ownTransform.position);
}
