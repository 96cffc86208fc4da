#pragma once

#include "game/frontend/MemcardDialog.h"
#include "game/frontend/MemcardFileLayer.h"
#include "platform/BcInputEvent.h"
#include "platform/OsActionMap.h"
#include "platform/OsMemorycardPs2.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

// A card held in memory that answers as the test sets it up: missing, busy, unformatted,
// full, or failing a query, a read, a write or a format.
class FakeCard : public MemcardFileLayer
{
public:
    int32_t getInfo(OsMemorycardInfo& info) override
    {
        info = status;
        if (busyFrames > 0)
        {
            --busyFrames;
            return 1;
        }
        return 0;
    }
    int32_t checkDir(const char*) override { return checkDirFails ? 0 : 1; }
    int32_t getFileSize(const char* name, int32_t& size) override
    {
        ++sizeQueries;
        if (sizeQueryFails)
            return 0;
        const auto found = files.find(name);
        size = found == files.end() ? 0 : static_cast<int32_t>(found->second.size());
        return 1;
    }
    int32_t saveFile(const char* name, const void* data, int32_t count) override
    {
        ++writes;
        if (writeFails)
            return 0;
        files[name].assign(static_cast<const char*>(data), static_cast<std::size_t>(count));
        return 1;
    }
    int32_t loadFile(const char* name, void* buffer, int32_t count) override
    {
        const auto found = files.find(name);
        if (readFails || found == files.end() || found->second.size() < std::size_t(count))
            return 0;
        std::memcpy(buffer, found->second.data(), static_cast<std::size_t>(count));
        return 1;
    }
    int32_t sync(int32_t) override { return syncAnswer; }
    int32_t format() override
    {
        ++formats;
        if (formatFails)
            return 0;
        status.formatted = 1;
        return 1;
    }
    uint32_t checksum(const void*, int32_t) override { return 0xFFFFFFFFu; }
    int32_t init(const char*, const char*) override { return 1; }
    int32_t end() override { return 1; }

    OsMemorycardInfo status{2, 0x4000, 1};
    int busyFrames = 0;
    bool checkDirFails = false;
    bool sizeQueryFails = false;
    bool readFails = false;
    bool writeFails = false;
    bool formatFails = false;
    int32_t syncAnswer = 1;
    int writes = 0;
    int formats = 0;
    int sizeQueries = 0;
    std::map<std::string, std::string> files;
};

// The four actions the dialogue reads, so that a test can hold one a frame. Without an
// application no button name resolves, so each action gets a device number of its own.
class MemcardInput
{
public:
    MemcardInput()
    {
        OsActionMap* actions = OsActionMap::instance();
        int32_t device = kFirstDevice;
        for (const char* action : kActions)
            actions->addBinding(actions->intern(action), device++, "button", OsActionMap::kPlain,
                                1.0f);
    }

    // Holds `action` ("" for none) and releases every other one.
    static void hold(const std::string& action)
    {
        OsActionMap* actions = OsActionMap::instance();
        actions->beginInput();
        for (const OsActionMap::Binding& binding : actions->bindings())
            actions->handleEvent(BcInputEvent(
                0.0f, binding.device, binding.code,
                std::strcmp(binding.action.c_str(), action.c_str()) == 0 ? 1.0f : 0.0f, 0));
        actions->endInput();
    }

private:
    static constexpr int32_t kFirstDevice = 20;
    static constexpr const char* kActions[] = {"menuselect", "menucancel", "left", "right"};
};

// What a run of the dialogue went through: the screens in order (0 at the end when it
// ended) and the frames each one was current.
struct MemcardRun
{
    std::vector<int32_t> screens;
    std::map<int32_t, int> frames;
};

// Runs the dialogue until it ends (or for `maxFrames`). On reaching a screen, the actions
// listed for it are held one a frame, in order; screens without a script hold nothing.
inline MemcardRun runDialogue(MemcardDialog& dialogue,
                              const std::map<int32_t, std::vector<std::string>>& script,
                              int maxFrames = 400)
{
    MemcardRun run;
    run.screens.push_back(dialogue.currentId());
    std::map<int32_t, std::size_t> used;
    for (int frame = 0; frame < maxFrames; ++frame)
    {
        const int32_t id = dialogue.currentId();
        std::string action;
        const auto found = script.find(id);
        if (found != script.end() && used[id] < found->second.size())
            action = found->second[used[id]++];
        MemcardInput::hold(action);
        ++run.frames[id];
        const int32_t ended = dialogue.update();
        MemcardInput::hold("");
        if (dialogue.currentId() != run.screens.back())
            run.screens.push_back(dialogue.currentId());
        if (ended)
            break;
    }
    return run;
}
