#pragma once

#include "game/frontend/EditorModel.h"
#include "tools/AnimWriter.h"
#include "tools/CharacterWriter.h"
#include "tools/ShaderScriptWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace editortest
{

// The editor's figure as files, written through `write(path, bytes)`: a one-bone model
// "Human_1_1_1" whose one section is drawn with "skin", its idle (the bone rising 10 units
// over a second), and the sixteen skin sets, each with a "skin" shader of its own.
// `withModel` and `withIdle` leave the model or the idle out.
inline void writeFigure(const std::function<void(const std::string&, const std::string&)>& write,
                        bool withModel = true, bool withIdle = true)
{
    if (withModel)
    {
        tools::Character c;
        c.name = "Human_1_1_1";
        c.handBone = "body";
        c.model.header = 7;
        c.model.bones.resize(1);
        c.model.bones[0].name = "body";
        tools::BonedModelSection section;
        section.shaderName = "Models\\Skin";
        for (int corner = 0; corner < 4; ++corner)
        {
            tools::BonedModelVertex v;
            v.position[0] = corner % 2 ? 10.0f : -10.0f;
            v.position[1] = corner / 2 ? 20.0f : 0.0f;
            v.bones[0] = 0;
            v.weights[0] = 1.0f;
            section.vertices.push_back(v);
        }
        section.triangles = {{0, 1, 2}, {1, 3, 2}};
        c.model.sections.push_back(section);
        c.shaderText = tools::writeShaderScript({{"skin", {}, {{{"map textures/white.tga"}}}}});
        const auto files = tools::writeCharacter(c);
        ASSERT_FALSE(files.empty()) << tools::characterProblem(c);
        for (const auto& [path, bytes] : files)
            write(path, bytes);
    }
    if (withIdle)
    {
        tools::AnimFile idle;
        idle.endTime = 1000;
        tools::AnimKey from;
        tools::AnimKey to;
        to.time = 1000;
        to.position[1] = 10.0f;
        idle.tracks = {{from, to}};
        write(EditorModel::kIdleAnimationPath, tools::writeAnim(idle));
    }
    for (int b = 1; b <= 4; ++b)
        for (int c = 1; c <= 4; ++c)
            write(EditorModel::codeShaderPath(b, c).c_str(),
                  tools::writeShaderScript({{"skin", {}, {{{"map textures/white.tga"}}}}}));
}

} // namespace editortest
