/*
 * Gives a new instance its neutral start: identity transform, disabled fill light and empty box.
 */
#include "models/GsModelInstance.h"

GsModelInstance::GsModelInstance(GsMeshResource* model) : m_model(model)
{
    m_transform.setIdentity();
    // Unit length, so each component is about -0.577.
    m_light.position = BcVector3(-1.0f, -1.0f, -1.0f).normalised();
    m_light.ambientColour = {0.0f, 0.0f, 0.0f, 1.0f};
    m_light.setDiffuseColour({0.3f, 0.3f, 0.3f, 1.0f});
    m_light.setEnabled(0);
    m_localBox.setEmpty();
}

BcVector3 GsModelInstance::position() const
{
    BcVector3 out;
    m_transform.translation(out);
    return out;
}
