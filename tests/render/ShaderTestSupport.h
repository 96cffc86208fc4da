#pragma once

#include "base/BcGraphFactory.h"
#include "render/RcShader.h"
#include "render/RcShaderConfig.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderLayer.h"
#include "render/RcShaderManager.h"
#include "render/RcTextureManager.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/TempDirectory.h"
#include "tools/ShaderScriptWriter.h"
#include "tools/TgaWriter.h"

#include <string>

// Runs a test in a temporary working directory with the shader and texture services as
// before their first use; scripts, configuration and images are written there.
class ShaderTest : public RenderTest
{
protected:
    ShaderTest() { resetShaders(); }
    ~ShaderTest() override { resetShaders(); }

    static void resetShaders()
    {
        RcShaderManager::destroyInstance();
        RcShaderConfig::destroyInstance();
        RcTextureManager::destroyInstance();
        BcGraphFactory::destroyInstance();
    }

    void write(const std::string& relative, const std::string& bytes) const
    {
        directory.write(relative, bytes);
    }

    // A true-colour TGA of `width` x `height`, top row first, every pixel the given bytes.
    static std::string solidTga(uint16_t width, uint16_t height, uint8_t red, uint8_t green,
                                uint8_t blue, uint8_t alpha)
    {
        tools::TgaFile file;
        file.width = width;
        file.height = height;
        file.descriptor = 0x28;
        for (uint32_t i = 0; i < static_cast<uint32_t>(width) * height; ++i)
        {
            file.pixelData += static_cast<char>(blue);
            file.pixelData += static_cast<char>(green);
            file.pixelData += static_cast<char>(red);
            file.pixelData += static_cast<char>(alpha);
        }
        return tools::writeTga(file);
    }

    // Writes the script and loads its group into `group`.
    void load(const std::string& path, const std::string& text, RcResourcePointer& group)
    {
        // The group held before goes first, so that a script read again is read afresh.
        group.assign(nullptr);
        write(path, text);
        RcShaderManager::instance()->find(path.c_str(), group);
    }

    TempDirectory directory;
    ScopedWorkingDirectory workingDirectory{directory.path()};
};
