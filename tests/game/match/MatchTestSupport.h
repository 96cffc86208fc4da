#pragma once

#include "base/BcString.h"
#include "game/frontend/StringTableManager.h"
#include "tests/support/TempDirectory.h"
#include "tools/StrWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The records read their titles and default names from string tables: each test runs in a
// scratch folder (where "error.log" lands too) with English tables whose item i of "Menu"
// reads "Menu i" and whose "Players" item 12 reads "Player Twelve", and a fresh manager.
// The text of "Menu" item i in the tables the fixture writes.
inline BcString menuItem(int i)
{
    return BcString(("Menu " + std::to_string(i)).c_str());
}

class MatchTest : public ::testing::Test
{
protected:
    MatchTest() : m_cwd(m_dir.path())
    {
        std::vector<std::string> menu;
        for (int i = 0; i < 200; ++i)
            menu.push_back("Menu " + std::to_string(i));
        m_dir.write("Strings/Menu_eng.str", tools::writeStr(tools::strTableOf(menu)));
        std::vector<std::string> players(13, "");
        players[12] = "Player Twelve";
        m_dir.write("Strings/Players_eng.str", tools::writeStr(tools::strTableOf(players)));
        StringTableManager::destroyInstance();
        StringTableManager::instance()->setLanguage(1);
    }
    ~MatchTest() override { StringTableManager::destroyInstance(); }

    std::string errorLog() const
    {
        std::ifstream in(m_dir.path() + "/error.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TempDirectory m_dir;
    ScopedWorkingDirectory m_cwd;
};
