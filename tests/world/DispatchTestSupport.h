#pragma once

#include "base/BcFrameClock.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/support/TempDirectory.h"
#include "tests/world/WorldTestSupport.h"
#include "tools/DispatchScriptWriter.h"
#include "world/GsDispatchScript.h"
#include "world/GsDispatchScriptInstance.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// World registries in a folder of their own, where dispatch files are written with the
// writer; frames run the dispatchers, then the targets, on a virtual clock.
class DispatchTest : public WorldTest
{
protected:
    DispatchTest() : cwd(folder.path())
    {
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        BcFrameClock::instance()->step();
        GsMessageRegistry::instance()->initSpecialNames();
    }
    ~DispatchTest() override
    {
        instances.clear();
        GsMessageRegistry::instance()->clearScripts();
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    std::string write(const std::string& name, const std::vector<tools::DispatchBlockText>& blocks,
                      const std::string& preamble = std::string())
    {
        folder.write(name, tools::writeDispatchScript(blocks, preamble));
        return name;
    }

    // The script read from the file, kept by the test.
    GsDispatchScript& load(const std::string& name, int* result = nullptr)
    {
        scripts.push_back(std::make_unique<GsDispatchScript>());
        const int loaded = scripts.back()->loadDispatchFile(name.c_str());
        if (result)
            *result = loaded;
        return *scripts.back();
    }

    // A running instance of the script in the file, kept by the test.
    GsDispatchScriptInstance& run(const std::string& name, std::vector<BcString> parameters = {})
    {
        GsDispatchScript& script = load(name);
        instances.push_back(script.createInstance(parameters));
        return *instances.back();
    }

    // One frame of `ms` milliseconds: the clock, the dispatchers, then the targets.
    static void frame(double ms = 10.0)
    {
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
            ms * static_cast<double>(sys::HighResolutionClock::frequency()) / 1000.0));
        BcFrameClock::instance()->step();
        GsMessageRegistry::instance()->updateDispatchers();
        GsMessageTargetRegistry::instance()->updateAll();
    }

    std::string errorLog() const
    {
        std::ifstream in(folder.path() + "/error.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempDirectory folder;
    ScopedWorkingDirectory cwd;
    std::vector<std::unique_ptr<GsDispatchScript>> scripts;
    std::vector<std::unique_ptr<GsDispatchScriptInstance>> instances;
};
