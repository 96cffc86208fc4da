// The anim configuration and sphere files of a boned model.
#include "base/BcLog.h"
#include "base/BcStringPool.h"
#include "base/BcTokeniser.h"
#include "models/GsBonedMesh.h"
#include "models/GsSemaphoreEventKinds.h"

namespace
{

// Logs the problem and returns false in every case, so a caller can report a line and give up in
// one return statement.
bool stopAt(const BcTokeniser& tokeniser, const char* problem)
{
    logError("GsBonedMesh: anim configuration \"%s\" stops at line %u: %s\n",
             tokeniser.path().c_str(), tokeniser.lineNumber(), problem);
    return false;
}

} // namespace

// Bone and emitter names are looked up while reading, so m_skeleton and m_particleGroups must be
// filled before this runs. Each entry is stored as soon as its line is complete, and a later bad
// line does not take the earlier ones back.
bool GsBonedMesh::readAnimConfig(const BcString& path)
{
    BcTokeniser tokeniser(path, true);
    const GsSemaphoreEventKinds& kinds = GsSemaphoreEventKinds::get();
    BcString environment;
    for (; !tokeniser.atEnd(); tokeniser.nextLine())
    {
        const uint32_t count = tokeniser.tokenCount();
        const BcString keyword = tokeniser.token(0);
        if (keyword.compareNoCase("bindparticleemitter") == 0)
        {
            // The count includes the keyword: four words are the keyword and three arguments, and
            // a fifth, the binding's name, is optional.
            if (count < 4)
                return stopAt(tokeniser, "bindparticleemitter needs an emitter, a bone and on/off");
            GsEmitterBinding binding;
            binding.emitter = m_particleGroups.findEmitter(tokeniser.token(1));
            const BcString bone = tokeniser.token(2);
            // "mesh" is tested before the skeleton is searched, so a bone of that name cannot be
            // bound to.
            if (bone.compareNoCase("mesh") == 0)
                binding.attachToModel = 1;
            else
            {
                binding.boneIndex = m_skeleton.findBone(bone);
                if (binding.boneIndex < 0)
                    return stopAt(tokeniser, "the skeleton has no such bone");
            }
            // Any word other than "on" counts as off.
            binding.on = tokeniser.token(3).compareNoCase("on") == 0 ? 1 : 0;
            if (count >= 5)
                binding.name = tokeniser.token(4);
            // An unknown emitter costs only this line, while an unknown bone ends the reading.
            // Stored bindings therefore have an emitter, which createInstance passes on without a
            // test.
            if (binding.emitter)
                m_emitterBindings.push_back(binding);
            else
                logError("GsBonedMesh: \"%s\" line %u: no particle emitter \"%s\"\n",
                         path.c_str(), tokeniser.lineNumber(), tokeniser.token(1).c_str());
        }
        else if (keyword.compareNoCase("semaphoreinfo") == 0)
        {
            if (count < 3)
                return stopAt(tokeniser, "semaphoreinfo needs a number and an event");
            auto info = std::make_unique<GsSemaphoreInfo>();
            // `at` steps over the optional instance name. In "semaphoreinfo 3 <event>" the number
            // is word 1 and the event word 2; with a name in front they are words 2 and 3.
            uint32_t at = 1;
            if (!tokeniser.token(1).isInteger())
                info->instanceName = tokeniser.token(at++);
            info->number = tokeniser.token(at++).toInt();
            if (at >= count)
                return stopAt(tokeniser, "semaphoreinfo names no event");
            // An "environment" line holds for the semaphoreinfo lines after it, until the next
            // such line; one without a word clears it.
            info->environment = environment;
            const BcPooledString kind(semaphoreInfoPool(), tokeniser.token(at));
            const int32_t boneArgument = kinds.boneArgument(kind);
            info->words.push_back(kind);
            for (uint32_t i = at + 1; i < count; ++i)
            {
                // i - at is the word's index in info->words, where the kind is 0. With the kind at
                // word 2 and a bone argument of 1, word 3 goes to the bone name pool.
                const bool isBone = static_cast<int32_t>(i - at) == boneArgument;
                info->words.emplace_back(isBone ? boneNamePool() : semaphoreInfoPool(),
                                         tokeniser.token(i));
            }
            m_semaphoreInfos.push_back(std::move(info));
        }
        else if (keyword.compareNoCase("setupinfo") == 0)
        {
            if (count < 2)
                return stopAt(tokeniser, "setupinfo names no event");
            std::vector<BcPooledString> words;
            for (uint32_t i = 1; i < count; ++i)
                words.emplace_back(semaphoreInfoPool(), tokeniser.token(i));
            m_setupInfos.push_back(std::move(words));
        }
        else if (keyword.compareNoCase("environment") == 0)
            environment = count >= 2 ? tokeniser.token(1) : BcString();
        else
            return stopAt(tokeniser, "unknown keyword");
    }
    return true;
}

void GsBonedMesh::readSphereFile(const BcString& path)
{
    BcTokeniser tokeniser(path, true);
    for (; !tokeniser.atEnd(); tokeniser.nextLine())
    {
        if (tokeniser.tokenCount() < 6)
        {
            logError("GsBonedMesh: sphere file \"%s\" line %u needs six words\n", path.c_str(),
                     tokeniser.lineNumber());
            continue;
        }
        // The words are name, bone, radius, then the centre's x, y and z.
        GsModelSphere sphere;
        sphere.name = tokeniser.token(0);
        sphere.boneName = tokeniser.token(1);
        sphere.sphere.setRadius(static_cast<float>(tokeniser.token(2).toFloat()));
        sphere.sphere.center() = BcVector3(static_cast<float>(tokeniser.token(3).toFloat()),
                                           static_cast<float>(tokeniser.token(4).toFloat()),
                                           static_cast<float>(tokeniser.token(5).toFloat()));
        m_spheres.push_back(sphere);
    }
}
