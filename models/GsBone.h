#pragma once

#include "base/BcMatrix4.h"
#include "base/BcObject.h"
#include "base/BcPooledString.h"
#include "base/BcQuaternion.h"
#include "base/BcVector3.h"

class BcStringPool;

// The pool of every bone name, of the word "unused" and of the bone words of anim
// configurations: two names match exactly when their handles are equal.
BcStringPool& boneNamePool();

// One bone of a skeleton: its animated pose relative to its parent and the matrices the
// skeleton derives from it (row vectors, translation in the fourth row).
class GsBone : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(GsBone)

public:
    // A root bone (parent -1) with identity matrices, the default quaternion as rotation,
    // a zero position and length -1.
    GsBone();
    GsBone(const GsBone& other) = default;
    // Copies every field: name, parent, matrices, pose, blend pose and length.
    GsBone& operator=(const GsBone& other) = default;
    virtual ~GsBone() = default;

    BcQuaternion& rotation() { return m_rotation; }
    const BcQuaternion& rotation() const { return m_rotation; }
    BcVector3& position() { return m_position; }
    const BcVector3& position() const { return m_position; }
    // The pose that a sample with a weight below 1 blends from.
    BcQuaternion& blendRotation() { return m_blendRotation; }
    const BcQuaternion& blendRotation() const { return m_blendRotation; }
    BcVector3& blendPosition() { return m_blendPosition; }
    const BcVector3& blendPosition() const { return m_blendPosition; }

    // The pose relative to the parent.
    BcMatrix4& localMatrix() { return m_local; }
    const BcMatrix4& localMatrix() const { return m_local; }
    // Model space.
    BcMatrix4& worldMatrix() { return m_world; }
    const BcMatrix4& worldMatrix() const { return m_world; }
    BcMatrix4& inverseBindMatrix() { return m_inverseBind; }
    const BcMatrix4& inverseBindMatrix() const { return m_inverseBind; }
    // Inverse bind matrix times world matrix: what skinning reads.
    BcMatrix4& skinMatrix() { return m_skin; }
    const BcMatrix4& skinMatrix() const { return m_skin; }

    int32_t parentIndex() const { return m_parent; }
    bool hasParent() const { return m_parent != -1; }
    void setParentIndex(int32_t index) { m_parent = index; }

    // Interns the name in the bone-name pool.
    void setName(const BcString& name);
    const BcPooledString& name() const { return m_name; }
    const BcString& nameString() const { return m_name.string(); }
    // A bone named "unused" in any case is a placeholder: posing and updates leave it alone.
    bool isUnused() const;

    // Distance from the parent measured after loading; -1 (never rescaled) until then.
    float length() const { return m_length; }
    void setLength(float length) { m_length = length; }
    // With a parent and a length above 0: the local translation keeps its direction but
    // takes the bone's length.
    void keepLength();

private:
    BcPooledString m_name;
    int32_t m_parent = -1;
    BcMatrix4 m_local;
    BcMatrix4 m_world;
    BcMatrix4 m_inverseBind;
    BcMatrix4 m_skin;
    BcQuaternion m_rotation;
    BcVector3 m_position{0.0f, 0.0f, 0.0f};
    BcQuaternion m_blendRotation;
    BcVector3 m_blendPosition{0.0f, 0.0f, 0.0f};
    float m_length = -1.0f;
};
