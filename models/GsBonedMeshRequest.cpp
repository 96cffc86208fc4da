/*
 * Turns a model name into a loaded boned model in two stages. The first call stores the output
 * pointer and reads the script, so that particle groups and audio bank are known before loading.
 * The loading pass then shares a resource already registered under the name, or builds a mesh from
 * the name, groups and bank and registers it.
 */
#include "models/GsBonedMeshRequest.h"

#include "base/BcConsole.h"
#include "base/BcLog.h"
#include "base/BcResourceManager.h"
#include "models/GsBonedMesh.h"
#include "models/GsParticleGroupManager.h"
#include "sound/SndAudioScript.h"
#include "sound/SndDevice.h"

#include <memory>

GsBonedMeshRequest* GsBonedMeshRequest::create()
{
    return new GsBonedMeshRequest();
}

void GsBonedMeshRequest::set(GsBonedMesh** output, const BcString& name)
{
    setName(name);
    m_output = output;
    const GsBonedMesh::ScriptFiles files =
        GsBonedMesh::readScriptFiles(GsBonedMesh::scriptPath(name));
    if (!files.particleScript.isEmpty())
    {
        logMessage("    Particle_group: %s\n", files.particleScript.c_str());
        GsParticleGroupManager::instance()->load(files.particleScript, m_particleGroups);
    }
    if (!files.audio.isEmpty())
    {
        logMessage("    Audio_group: %s\n", files.audio.c_str());
        m_audioBank = bcCast<SndAudioScript>(SndDevice::instance()->findResource(files.audio));
        // Only logged: load still runs and hands the mesh a null bank.
        if (!m_audioBank)
            logError("GsBonedMeshRequest: \"%s\" names audio bank \"%s\", which is not loaded\n",
                     name.c_str(), files.audio.c_str());
    }
}

void GsBonedMeshRequest::load()
{
    if (!m_output)
        return;
    BcResourceManager* manager = BcResourceManager::instance();
    if (BcResource* found = manager->find(name()))
    {
        *m_output = bcCast<GsBonedMesh>(found);
        // The name is taken, so the output stays null and no second mesh is made.
        if (!*m_output)
            logError("GsBonedMeshRequest: \"%s\" names a resource that is not a boned model\n",
                     name().c_str());
        return;
    }
    BcConsole::print("|4294967040Load BonedMesh Resource: %s", name().c_str());
    auto mesh = std::make_unique<GsBonedMesh>();
    mesh->setName(name());
    mesh->load(name(), m_particleGroups, m_audioBank);
    *m_output = mesh.get();
    // The output pointer was copied first, because release empties the unique_ptr.
    manager->addResource(mesh.release());
    BcConsole::popOutputLine();
}
