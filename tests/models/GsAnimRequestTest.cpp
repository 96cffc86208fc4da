/*
 * Queues animation sets through GsAnimRequest, lets BcResourceManager load them, and checks what
 * reaches the caller's pointer. Each test writes or names its .anim files, queues its requests,
 * calls runPass() and only then looks at the set. The resource manager is a singleton, so results
 * are also checked by looking the set up by name. One test swaps in a file class that counts opens
 * in g_animOpens, which it clears before use.
 */
#include "models/GsAnimRequest.h"
#include "models/GsAnimSet.h"

#include "base/BcDiskFile.h"
#include "base/BcFile.h"
#include "base/BcResourceManager.h"
#include "tests/models/AnimTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using animtest::AnimFolder;
using animtest::movingAnim;

// Counts the opens of every name that ends in ".anim".
std::map<std::string, int> g_animOpens;

class CountingDiskFile : public BcDiskFile
{
public:
    bool open(const char* name, int mode) override
    {
        const std::string text = name;
        // The size test comes first because size() - 5 is unsigned: a shorter name would wrap
        // around and make substr() throw.
        if (text.size() > 5 && text.substr(text.size() - 5) == ".anim")
            ++g_animOpens[text];
        // The open is counted before it is tried, so a file that does not exist is counted too.
        return BcDiskFile::open(name, mode);
    }
};

BcFileStream* makeCountingFile()
{
    return new CountingDiskFile();
}

class GsAnimRequestPass : public AnimFolder
{
protected:
    GsAnimRequestPass()
    {
        writeAnim("Walk.anim", movingAnim(2, 1000));
        writeAnim("Run.anim", movingAnim(3, 500));
    }

    static void runPass() { BcResourceManager::instance()->loadRequested(); }
};

TEST_F(GsAnimRequestPass, WrittenFilesLoadAsOneSetInListOrder)
{
    writeSema("Run.sema", {{{2, {100.0f}}}});
    GsAnimSet* set = nullptr;
    // The nullptr closes the list and is not counted, hence 2.
    EXPECT_EQ(GsAnimRequest::create()->setFileList(&set, "Moves", "Walk.anim", "Run.anim",
                                                   nullptr),
              2);
    runPass();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->animCount(), 2u);
    EXPECT_EQ(set->anim(0)->trackCount(), 2u);
    EXPECT_EQ(set->anim(1)->duration(), 500.0f);
    EXPECT_EQ(set->anim(2), nullptr);
    EXPECT_EQ(set->anim(0)->semaphores(), nullptr);
    ASSERT_NE(set->anim(1)->semaphores(), nullptr);
    EXPECT_EQ(set->anim(1)->semaphores()->tracks()[0].number(), 2);
    EXPECT_EQ(set->name(), "Moves");
    // The lookup ignores case: "Moves" is found as "MOVES".
    EXPECT_EQ(BcResourceManager::instance()->find("MOVES"), set);
}

TEST_F(GsAnimRequestPass, ALoadedSetIsSharedWhateverTheFiles)
{
    GsAnimSet* first = nullptr;
    GsAnimSet* second = nullptr;
    GsAnimRequest::create()->setFiles(&first, "Moves", {"Walk.anim"});
    // The name alone decides: "moves" matches "Moves", so neither Run.anim nor the absent
    // Missing.anim matters and the count stays 1.
    GsAnimRequest::create()->setFiles(&second, "moves", {"Run.anim", "Missing.anim"});
    runPass();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->animCount(), 1u);
}

TEST_F(GsAnimRequestPass, AFailedFileIsReadTwiceThenTheSetFails)
{
    setFileFactory(makeCountingFile);
    g_animOpens.clear();
    // The pointer starts out non-null, so the null below shows that a failed load clears it.
    GsAnimSet stale;
    GsAnimSet* set = &stale;
    GsAnimRequest::create()->setFileList(&set, "Broken", "Walk.anim", "Missing.anim",
                                         "Run.anim", nullptr);
    runPass();
    setFileFactory(nullptr);
    EXPECT_EQ(set, nullptr);
    // The retry concerns the failed file only: Walk.anim before it is not opened again, and
    // Run.anim behind it is not reached.
    EXPECT_EQ(g_animOpens["Walk.anim"], 1);
    EXPECT_GE(g_animOpens["Missing.anim"], 2);
    EXPECT_EQ(g_animOpens["Run.anim"], 0);
    EXPECT_EQ(BcResourceManager::instance()->find("Broken"), nullptr);
    EXPECT_NE(errorLog().find("\"Broken\" failed to load"), std::string::npos);
}

TEST_F(GsAnimRequestPass, ARequestWithoutFilesFails)
{
    GsAnimSet* set = nullptr;
    // An empty list counts as a failure and does not register an empty set.
    GsAnimRequest::create()->setFiles(&set, "Nothing", {});
    runPass();
    EXPECT_EQ(set, nullptr);
    EXPECT_EQ(BcResourceManager::instance()->find("Nothing"), nullptr);
}

TEST_F(GsAnimRequestPass, NamesPastThe256thAreLoggedAndLeftOut)
{
    std::vector<BcString> names(300, "Walk.anim");
    // Index 255 is the last one kept. Its 500 ms length, against 1000 for the others, shows that
    // the cut falls right after it: 300 - 256 = 44 left out.
    names[255] = "Run.anim";
    GsAnimSet* set = nullptr;
    EXPECT_EQ(GsAnimRequest::create()->setFiles(&set, "Crowd", names), 256);
    EXPECT_NE(errorLog().find("44 left out"), std::string::npos);
    runPass();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->animCount(), 256u);
    EXPECT_EQ(set->anim(255)->duration(), 500.0f);
}

} // namespace
