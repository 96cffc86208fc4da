#pragma once

#include "base/BcEvaluatorLibrary.h"
#include "base/BcGraphFactory.h"
#include "base/BcTokeniser.h"

#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

// Tests that read scripts: a fresh working folder, and the graph factory and evaluator
// library emptied before and after each test.
class ScriptTest : public testing::Test
{
protected:
    ScriptTest() : m_inside(m_dir.path()) { resetRegistries(); }
    ~ScriptTest() override { resetRegistries(); }

    static void resetRegistries()
    {
        BcGraphFactory::destroyInstance();
        BcEvaluatorLibrary::destroyInstance();
        resetGlobalAliasTable();
    }

    // A tokeniser at the first line of `text`, written to `name` in the working folder.
    std::unique_ptr<BcTokeniser> script(const std::string& text,
                                        const std::string& name = "script.txt")
    {
        m_dir.write(name, text);
        return std::make_unique<BcTokeniser>(name.c_str());
    }

    // What the error log holds so far ("" when nothing was logged).
    std::string errorLog() const
    {
        std::ifstream in(m_dir.path() + "/error.log", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool logged(const std::string& part) const
    {
        return errorLog().find(part) != std::string::npos;
    }

    TempDirectory m_dir;
    ScopedWorkingDirectory m_inside;
};
