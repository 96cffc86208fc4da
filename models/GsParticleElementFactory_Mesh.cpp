/*
 * Reads the settings of a "mesh" block and creates elements that point back to this factory.
 * Parsing stores the names of the model and the animation, and requestResources then asks for
 * both.
 */
#include "models/GsParticleElementFactory_Mesh.h"

#include "models/GsAnimRequest.h"
#include "models/GsBonedMeshRequest.h"
#include "models/GsParticleElement_Mesh.h"

#include <vector>

std::unique_ptr<GsParticleElement> GsParticleElementFactory_Mesh::createInstance()
{
    return std::make_unique<GsParticleElement_Mesh>(this);
}

int32_t GsParticleElementFactory_Mesh::parse(BcTokeniser& tokeniser, GsParticleGroup& group)
{
    return parseBlock(tokeniser, group, true);
}

GsParticleElementFactory::Line
GsParticleElementFactory_Mesh::parseLine(const BcString& keyword, BcTokeniser& tokeniser,
                                         GsParticleGroup&)
{
    static const char* const kSpins[] = {"spinx", "spiny", "spinz"};
    // The index in kSpins is the axis in m_spin, so "spiny" fills m_spin[1].
    for (uint32_t axis = 0; axis < 3; ++axis)
        if (keyword.equalsNoCase(kSpins[axis]))
            return readValue(tokeniser, m_spin[axis]);
    if (keyword.equalsNoCase("scale"))
        return readValue(tokeniser, m_scale);
    if (keyword.equalsNoCase("alpha"))
        return readValue(tokeniser, m_alpha);
    if (keyword.equalsNoCase("collisiondeactivate"))
        return readFlag(tokeniser, m_deactivateOnCollision);
    if (keyword.equalsNoCase("bonename"))
        return readWord(tokeniser, m_boneName);
    if (keyword.equalsNoCase("anim"))
        return readWord(tokeniser, m_animName);
    if (keyword.equalsNoCase("mesh"))
        return readWord(tokeniser, m_meshName);
    // Both damping keywords need the same conversion, so the pointer picks the target and the code
    // below is shared.
    float* damping = nullptr;
    if (keyword.equalsNoCase("spindamping"))
        damping = &m_spinDamping;
    else if (keyword.equalsNoCase("collisionspindamping"))
        damping = &m_collisionSpinDamping;
    else
        return Line::kUnknown;
    float given = 0.0f;
    const Line line = readNumber(tokeniser, given);
    // Kept as the share of spin left after each damping.
    if (line == Line::kRead)
        *damping = 1.0f - given;
    return line;
}

void GsParticleElementFactory_Mesh::requestResources()
{
    // Without a name nothing is requested and the pointer stays null.
    if (!m_meshName.isEmpty())
        GsBonedMeshRequest::create()->set(&m_mesh, m_meshName);
    // The single name serves both as the name of the set and as its one file.
    if (!m_animName.isEmpty())
        GsAnimRequest::create()->setFiles(&m_animSet, m_animName, std::vector<BcString>{m_animName});
}
