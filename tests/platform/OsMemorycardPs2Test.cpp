/*
 * Runs the memory card singleton's save, load and size calls on real files in a temporary
 * documents folder. The fixture points ZEZOV_DOCUMENTS_DIR there and makes a fresh card for each
 * test. Saves go through the card, while the bytes on disk are read back with plain streams, so a
 * fault shared by saving and loading still shows. The failure tests put an obstacle in the way of
 * a second save, through the file factory or the folder itself, and then check that the first save
 * is intact.
 */
#include "platform/OsMemorycardPs2.h"
#include "base/BcDiskFile.h"
#include "base/BcFile.h"
#include "sys/os/Directory.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// A disk file that stores only the first half of what it is asked to write, as a full disk
// would.
class HalfWritingFile : public BcDiskFile
{
public:
    uint32_t write(const void* data, uint32_t count) override
    {
        // For 4000 bytes this passes on 2000 and hands back the result for those 2000, so a caller
        // notices the loss by comparing that result with the count it asked for.
        return BcDiskFile::write(data, count / 2);
    }
};

// A disk file whose data is lost when it is closed.
class FailingCloseFile : public BcDiskFile
{
public:
    bool close() override
    {
        // The file is really closed first, so nothing stays open. The writes before it went
        // through normally, which leaves the false returned here as the sign of failure.
        BcDiskFile::close();
        return false;
    }
};

class SaveFileTest : public ::testing::Test
{
protected:
    SaveFileTest()
    {
        env.set("ZEZOV_DOCUMENTS_DIR", documents.path().c_str());
        // Drops a card left by an earlier test. The pointer must be fetched after this call, or it
        // would refer to the destroyed instance.
        OsMemorycardPs2::destroyInstance();
        card = OsMemorycardPs2::instance();
    }
    ~SaveFileTest() override
    {
        // The factory is set outside the fixture and would outlive it, so it is cleared here in
        // case a test ended early with its own still installed.
        setFileFactory(nullptr);
        OsMemorycardPs2::destroyInstance();
    }

    // The fixture does not create this folder; the first successful save does. A test that puts
    // its own files here has to save something beforehand.
    std::string folder() const { return documents.path() + "/My Games"; }

    std::string readDisk(const std::string& name) const
    {
        // A file that cannot be opened gives an empty string, the same as an empty file.
        std::ifstream in(folder() + "/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    int32_t save(const char* name, const std::string& bytes)
    {
        return card->memCardSaveFile(0, 0, 0, name, bytes.data(),
                                     static_cast<int32_t>(bytes.size()));
    }

    // Loads `count` bytes into a buffer first filled with '#'; the buffer as text.
    std::string load(const char* name, int32_t count, int32_t& result)
    {
        // The filler shows which bytes a load touched. A negative count would turn into a huge
        // size here, so the tests of bad counts call the card directly.
        std::string buffer(static_cast<size_t>(count), '#');
        result = card->memCardLoadFile(0, 0, 0, name, buffer.data(), count);
        return buffer;
    }

    int32_t size(const char* name)
    {
        int32_t bytes = -1;
        // The call must answer 1 even for a save that does not exist, whose size is then 0.
        // Refused names answer 0 and so cannot go through this helper.
        EXPECT_EQ(card->memCardGetFileSize(0, 0, name, 0, &bytes, 0), 1);
        return bytes;
    }

    std::vector<std::string> filesInFolder() const
    {
        std::vector<std::string> names;
        for (const sys::DirectoryEntry& entry : sys::listDirectory(folder()))
            names.push_back(entry.name);
        return names;
    }

    // Declared before the environment, so it is destroyed after it: the variable stops pointing at
    // the folder before the folder goes.
    TempDirectory documents;
    ScopedEnvironment env;
    // Not owned here: it belongs to the singleton and is valid until destroyInstance.
    OsMemorycardPs2* card = nullptr;
};

TEST_F(SaveFileTest, SaveAndLoadRoundTripTheExactBytes)
{
    // The length is given because the text holds a zero byte: 6 + 1 + 4 + 2 = 13. Without it the
    // string would end after "career".
    const std::string bytes("career\0data\xff\x01", 13);
    EXPECT_EQ(save("Career", bytes), 1);
    EXPECT_EQ(readDisk("Career.save"), bytes);
    EXPECT_EQ(std::string(card->path().c_str()), folder() + "/Career.save");
    EXPECT_EQ(size("Career"), 13);
    int32_t result = 0;
    EXPECT_EQ(load("Career", 13, result), bytes);
    EXPECT_EQ(result, 1);
    // Fewer bytes than the file holds: the first ones.
    EXPECT_EQ(load("Career", 6, result), "career");
    EXPECT_EQ(result, 1);
}

// ZEZOV_DOCUMENTS_DIR=saves, given in the game's folder, means that folder's saves/, not the
// home folder's Documents.
TEST_F(SaveFileTest, ARelativeDocumentsFolderIsTakenFromTheWorkingFolder)
{
    ScopedWorkingDirectory inside(documents.path());
    // Asked for after entering the folder, because the system may report the temporary path with
    // its symbolic links resolved.
    const std::string working = std::filesystem::current_path().string();
    env.set("ZEZOV_DOCUMENTS_DIR", "saves");
    EXPECT_EQ(save("Career", "career bytes"), 1);
    EXPECT_EQ(std::string(card->path().c_str()), working + "/saves/My Games/Career.save");
    std::ifstream in(documents.path() + "/saves/My Games/Career.save", std::ios::binary);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "career bytes");
    int32_t result = 0;
    EXPECT_EQ(load("Career", 12, result), "career bytes");
    EXPECT_EQ(result, 1);
}

TEST_F(SaveFileTest, SavingAgainReplacesTheFileWithoutLeavingATemporary)
{
    // 100 bytes, then 5: overwriting in place without truncating would leave 95 old letters behind
    // the new text.
    EXPECT_EQ(save("Options", std::string(100, 'a')), 1);
    EXPECT_EQ(save("Options", "short"), 1);
    EXPECT_EQ(readDisk("Options.save"), "short");
    EXPECT_EQ(size("Options"), 5);
    // Another letter case names the same save.
    EXPECT_EQ(save("OPTIONS", "third"), 1);
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"Options.save"});
    EXPECT_EQ(readDisk("Options.save"), "third");
}

TEST_F(SaveFileTest, AMissingOrShortSaveDoesNotLoad)
{
    int32_t result = -1;
    EXPECT_EQ(size("Nothing"), 0);
    EXPECT_EQ(load("Nothing", 4, result), "####");
    EXPECT_EQ(result, 0);

    ASSERT_EQ(save("Short", "abc"), 1);
    // Three bytes are there and eight are asked for. The load fails as a whole, and not even the
    // three bytes reach the buffer.
    EXPECT_EQ(load("Short", 8, result), "########");
    EXPECT_EQ(result, 0);
}

TEST_F(SaveFileTest, SizeAndLoadReadTheFileThatSaveWrote)
{
    // The two files differ in length, 4 bytes against 10, so the size alone tells which one was
    // read.
    ASSERT_EQ(save("Tournament", "real"), 1);
    // A stray file of the "_PC" form must not hide the save.
    std::ofstream(folder() + "/Tournament_PC.save") << "stray file";
    EXPECT_EQ(size("Tournament"), 4);
    int32_t result = 0;
    EXPECT_EQ(load("Tournament", 4, result), "real");
    EXPECT_EQ(result, 1);
}

TEST_F(SaveFileTest, AWriteThatFailsHalfWayKeepsThePreviousSave)
{
    ASSERT_EQ(save("Career", "previous save"), 1);
    struct Case
    {
        const char* what;
        BcFileFactory factory;
    };
    const Case cases[] = {
        {"short write", [] { return static_cast<BcFileStream*>(new HalfWritingFile()); }},
        {"data lost at close", [] { return static_cast<BcFileStream*>(new FailingCloseFile()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        setFileFactory(c.factory);
        // The previous save must survive both ways of failing, so the second case starts from the
        // same file as the first. The folder listing below also proves that the partly written
        // file was removed.
        EXPECT_EQ(save("Career", std::string(4000, 'n')), 0);
        setFileFactory(nullptr);
        EXPECT_EQ(readDisk("Career.save"), "previous save");
        EXPECT_EQ(filesInFolder(), std::vector<std::string>{"Career.save"});
    }
}

TEST_F(SaveFileTest, AFolderThatCannotBeWrittenKeepsThePreviousSave)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser";
    ASSERT_EQ(save("Career", "previous save"), 1);
    // Without write permission on the folder no entry can be created or renamed in it, yet
    // Career.save itself stays writable. A save that overwrote it in place would succeed and be
    // caught here.
    ASSERT_EQ(::chmod(folder().c_str(), 0555), 0);
    // A plain expectation, so that a failure does not skip the next line, which makes the folder
    // writable again for its removal.
    EXPECT_EQ(save("Career", "new"), 0);
    ::chmod(folder().c_str(), 0755);
    EXPECT_EQ(readDisk("Career.save"), "previous save");
}

TEST_F(SaveFileTest, AFolderInTheWayOfTheTemporaryFileKeepsThePreviousSave)
{
    // Fails for the superuser too: no permission lets a file be written over a folder.
    ASSERT_EQ(save("Career", "previous save"), 1);
    // This is the name a save of "Career" writes to before it replaces the old file. If that name
    // changes, this folder blocks nothing and must be renamed too.
    ASSERT_TRUE(sys::createDirectory(folder() + "/Career.save.tmp"));
    EXPECT_EQ(save("Career", "new"), 0);
    EXPECT_EQ(readDisk("Career.save"), "previous save");
    struct stat info;
    // Cleaning up after the failed save must not remove what was in the way.
    ASSERT_EQ(::stat((folder() + "/Career.save.tmp").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST_F(SaveFileTest, NamesThatLeaveTheSaveFolderAreRefused)
{
    // The documents two folders deep, so that escaping names would land inside the fixture.
    const std::string deep = documents.path() + "/one/two";
    ASSERT_TRUE(sys::createDirectory(documents.path() + "/one"));
    ASSERT_TRUE(sys::createDirectory(deep));
    env.set("ZEZOV_DOCUMENTS_DIR", deep.c_str());
    // From the save folder, "../escaped" leads to this file. Its 7 bytes match the count loaded
    // below, so a name let through would load successfully and be noticed.
    std::ofstream(deep + "/escaped.save") << "outside";
    // Backslashes count as separators too, although the file system here would take them as
    // ordinary characters.
    const char* names[] = {"", ".", "..", "../escaped", "..\\escaped", "../../escaped",
                           "a/b", "a\\b", "/abs", "sub/../escaped", "..\\..\\escaped"};
    for (const char* name : names)
    {
        SCOPED_TRACE(std::string("name '") + name + "'");
        EXPECT_EQ(save(name, "bytes"), 0);
        int32_t result = -1;
        EXPECT_EQ(load(name, 7, result), "#######");
        EXPECT_EQ(result, 0);
        int32_t bytes = -1;
        // A refused name answers 0 and still sets the size to 0, whereas a missing save answers 1
        // with size 0.
        EXPECT_EQ(card->memCardGetFileSize(0, 0, name, 0, &bytes, 0), 0);
        EXPECT_EQ(bytes, 0);
    }
    EXPECT_EQ(card->memCardGetFileSize(0, 0, nullptr, 0, nullptr, 0), 0);

    std::vector<std::string> everything;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(documents.path()))
        everything.push_back(entry.path().lexically_relative(documents.path()).string());
    std::sort(everything.begin(), everything.end());
    // "My Games" is absent from the list: a refused save must not even create the save folder.
    EXPECT_EQ(everything, (std::vector<std::string>{"one", "one/two", "one/two/escaped.save"}));
    std::ifstream in(deep + "/escaped.save");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "outside");

    // Dots inside a plain name are fine.
    EXPECT_EQ(save("..career..", "ok"), 1);
    // The extension is added to the whole name, so "..career.." becomes "..career...save".
    std::ifstream saved(deep + "/My Games/..career...save");
    std::getline(saved, text);
    EXPECT_EQ(text, "ok");
}

TEST_F(SaveFileTest, CardQueriesAnswerAsAFormattedCard)
{
    EXPECT_EQ(card->memCardInit("a", "b"), 1);
    EXPECT_EQ(card->memCardCheckPort(1, 0), 1);
    EXPECT_EQ(card->memCardCheckDir(0, 0, "dir", 0), 1);
    OsMemorycardInfo info;
    // The answer is 0 here, not 1, although the fields are filled in.
    EXPECT_EQ(card->memCardGetInfo(0, 0, &info), 0);
    EXPECT_EQ(info.type, 2);
    EXPECT_EQ(info.freeSpace, 0x4000);
    EXPECT_EQ(info.formatted, 1);
    EXPECT_EQ(card->memCardSync(0), 1);
    // Formatting answers success and keeps the saves already there.
    ASSERT_EQ(save("Kept", "data"), 1);
    EXPECT_EQ(card->memCardFormat(0, 0), 1);
    EXPECT_EQ(readDisk("Kept.save"), "data");
    const char one[] = "one";
    const char two[] = "something else";
    // Two buffers of different content and length give the same value: the result does not depend
    // on the data.
    EXPECT_EQ(card->memCardChecksum(0, 0, one, 3), 0xFFFFFFFFu);
    EXPECT_EQ(card->memCardChecksum(0, 0, two, 14), 0xFFFFFFFFu);
    // Ending twice in a row must succeed both times.
    EXPECT_EQ(card->memCardEnd(), 1);
    EXPECT_EQ(card->memCardEnd(), 1);
}

TEST_F(SaveFileTest, BadArgumentsFail)
{
    EXPECT_EQ(card->memCardSaveFile(0, 0, 0, "X", nullptr, 4), 0);
    EXPECT_EQ(card->memCardSaveFile(0, 0, 0, "X", "abc", -1), 0);
    char buffer[4];
    EXPECT_EQ(card->memCardLoadFile(0, 0, 0, "X", buffer, -2), 0);
    EXPECT_EQ(card->memCardLoadFile(0, 0, 0, "X", nullptr, 4), 0);
    EXPECT_EQ(card->memCardSaveFile(0, 0, 0, nullptr, "abc", 3), 0);
}

} // namespace
