#pragma once

#include "base/BcImage.h"
#include "base/BcString.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Shared by the image-file tests: a scratch folder that is also the working directory (so
// "error.log" lands there), and small helpers for colours and bytes.
class ImageFileTest : public ::testing::Test
{
protected:
    ImageFileTest() : m_cwd(m_dir.path()) {}

    // Writes `bytes` as `name` in the scratch folder; returns the full path.
    BcString file(const std::string& name, const std::string& bytes)
    {
        return BcString(m_dir.write(name, bytes).c_str());
    }

    // The full path of `name` in the scratch folder.
    BcString pathOf(const std::string& name) const
    {
        return BcString((m_dir.path() + "/" + name).c_str());
    }

    std::string readBack(const std::string& name) const
    {
        std::ifstream in(m_dir.path() + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // True when "error.log" holds a line that names `fileName` and contains `words`.
    bool logged(const std::string& fileName, const std::string& words) const
    {
        std::ifstream in(m_dir.path() + "/error.log");
        std::string line;
        while (std::getline(in, line))
            if (line.find(fileName) != std::string::npos && line.find(words) != std::string::npos)
                return true;
        return false;
    }

    static uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255)
    {
        return r | g << 8 | b << 16 | a << 24;
    }

    static std::string bytes(std::initializer_list<int> values)
    {
        std::string out;
        for (int v : values)
            out.push_back(static_cast<char>(v));
        return out;
    }

    // A 1 x 1 opaque picture to tell "left as it was" from "cleared".
    static BcImage marker()
    {
        BcImage image;
        image.create(1, 1, true, BcImage::kRgb24);
        return image;
    }

    TempDirectory m_dir;
    ScopedWorkingDirectory m_cwd;
};
