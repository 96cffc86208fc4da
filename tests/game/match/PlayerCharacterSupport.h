#pragma once

#include "tests/objects/ModelObjectTestSupport.h"

#include "game/frontend/ZezovTopState.h"
#include "game/match/ComputerThrower.h"
#include "game/match/Dart.h"
#include "game/match/Dartboard.h"
#include "game/match/MatchCameraSet.h"
#include "game/match/ZezovGameState.h"
#include "game/match/ZezovPlayer.h"
#include "models/GsAnimPlayer.h"
#include "objects/StaticCamera.h"
#include "platform/OsActionMap.h"
#include "tools/CharacterWriter.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace charactertest
{

// The hand's length from the spine: the skeleton keeps it whatever the keys say, so every
// key below is this long and the hand lands exactly where the key puts it.
constexpr float kArm = 20.0f;
// Where the spine stands: at the oche, in front of the board.
const BcVector3 kSpine{0.0f, 150.0f, 230.0f};
// The hand at the end of the throw, relative to the spine.
const BcVector3 kReleaseHand{0.0f, kArm, 0.0f};

constexpr uint32_t kAimMs = 600;
constexpr uint32_t kThrowMs = 400;
constexpr uint32_t kFollowMs = 300;
constexpr uint32_t kCollectMs = 1000;
constexpr uint32_t kReturnMs = 500;

// An animation of the two bones: the spine still, the hand moving from `from` to `to`.
inline tools::AnimFile handMove(uint32_t ms, const BcVector3& from, const BcVector3& to)
{
    const auto key = [](uint32_t time, const BcVector3& p)
    {
        tools::AnimKey k;
        k.time = time;
        k.position[0] = p.x;
        k.position[1] = p.y;
        k.position[2] = p.z;
        return k;
    };
    tools::AnimFile anim;
    anim.endTime = ms;
    anim.tracks = {{key(0, kSpine), key(ms, kSpine)}, {key(0, from), key(ms, to)}};
    return anim;
}

// A two-bone character: the spine ("spine_base", the animation's root) and the hand that
// holds the dart, a small quad on each; with or without its animations.
inline tools::Character character(const std::string& name, bool animated)
{
    tools::Character c;
    c.name = name;
    c.handBone = "hand";
    c.model.bones.resize(2);
    c.model.bones[0].name = "spine_base";
    c.model.bones[0].position[0] = kSpine.x;
    c.model.bones[0].position[1] = kSpine.y;
    c.model.bones[0].position[2] = kSpine.z;
    c.model.bones[1].name = "hand";
    c.model.bones[1].parent = 0;
    // At rest the hand is out to the side, away from where the throw releases.
    c.model.bones[1].position[0] = kArm;
    tools::BonedModelSection section;
    section.shaderName = "Models\\Skin";
    for (uint8_t bone = 0; bone < 2; ++bone)
    {
        const float x = bone == 0 ? 0.0f : kArm;
        const auto at = static_cast<uint16_t>(section.vertices.size());
        for (int corner = 0; corner < 4; ++corner)
            section.vertices.push_back(bonedtest::vertex(x + (corner % 2 ? 2.0f : -2.0f),
                                                         kSpine.y + (corner / 2 ? 2.0f : -2.0f), bone));
        section.triangles.push_back({at, static_cast<uint16_t>(at + 1), static_cast<uint16_t>(at + 2)});
        section.triangles.push_back(
            {static_cast<uint16_t>(at + 1), static_cast<uint16_t>(at + 3), static_cast<uint16_t>(at + 2)});
    }
    c.model.sections.push_back(section);
    c.shaderText = tools::writeShaderScript({{"skin", {}, {{{"map models/skin.tga"}}}}});
    if (!animated)
        return c;
    const BcVector3 side{kArm, 0.0f, 0.0f};
    const BcVector3 back{0.0f, 0.0f, kArm};
    const BcVector3 front{0.0f, 0.0f, -kArm};
    c.animations = {
        {"throw", {handMove(kAimMs, side, side), handMove(kThrowMs, back, kReleaseHand),
                   handMove(kFollowMs, kReleaseHand, front)}},
        {"human_throw", {handMove(kAimMs, back, side), handMove(kThrowMs, back, kReleaseHand),
                         handMove(kFollowMs, kReleaseHand, front)}},
        {"collect", {handMove(kCollectMs, front, side)}},
        {"return", {handMove(kReturnMs, side, back), handMove(kReturnMs, back, side)}},
        {"ockey", {handMove(kReturnMs, side, front)}},
        {"enter", {handMove(kReturnMs, front, side)}},
        {"win", {handMove(kReturnMs, side, front), handMove(kReturnMs, front, side)}},
        {"lose", {handMove(kReturnMs, side, back)}},
    };
    return c;
}

} // namespace charactertest

// A match on the headless frame (in a level of one zone once it has a player): the top state with both throwers,
// a board, the camera set and characters written into the test's folder.
class PlayerCharacterTest : public ModelObjectTest
{
protected:
    PlayerCharacterTest()
    {
        StaticCamera::destroyInstance();
        OsActionMap::destroyInstance();
        m_top = std::make_unique<ZezovTopState>();
        m_match = std::make_unique<ZezovGameState>();
        m_match->board = new Dartboard();
        m_match->cameras = new MatchCameraSet(m_match.get());
        m_top->computerThrower->owner = m_match.get();
        m_top->currentMatch.setRound(0, "round", 1, 0.0f, 0, 3, 1, 501);
    }
    ~PlayerCharacterTest() override
    {
        unload();
        m_match.reset();
        m_top.reset();
        StaticCamera::destroyInstance();
        OsActionMap::destroyInstance();
    }

    void writeCharacter(const tools::Character& c)
    {
        const auto files = tools::writeCharacter(c);
        ASSERT_FALSE(files.empty()) << tools::characterProblem(c);
        for (const auto& [path, bytes] : files)
            write(path, bytes);
    }

    // Player `index` of the match with the model, loaded and set up as the match does it.
    ZezovPlayer& makePlayer(const char* key, const std::string& model, int32_t index,
                            int32_t human, const char* skin = "")
    {
        if (!m_level)
            makeLevel(1);
        auto* p = new ZezovPlayer(BcString(key), BcString(model.c_str()), m_match.get(), index,
                                  0, human, 0);
        m_match->players[index] = p;
        p->shaderName = skin;
        p->loadModel();
        BcResourceManager::instance()->loadRequested();
        p->setUpAnimation();
        p->startEntrance();
        return *p;
    }

    // The match's frame after its update: the players' animation, then the darts.
    void render()
    {
        for (ZezovPlayer* p : m_match->players)
        {
            if (!p)
                continue;
            p->updateHeartbeat();
            for (int32_t i = 0; i < ZezovPlayer::kDartsInVisit; ++i)
                if (Dart* d = p->dart(i))
                    d->update();
        }
    }

    std::string errorLog() const
    {
        std::ifstream in(directory.path() + "/error.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::unique_ptr<ZezovTopState> m_top;
    std::unique_ptr<ZezovGameState> m_match;
};
