#pragma once

#include "tests/tools/content/FramePicture.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Holds the frames a run of the screen tour checks against the digests a reference list gives
// them, so that no change to a screen goes unseen. The list (a text file in the tree) has a
// section per run, "[<run>]", and a line per frame: its digest (FramePicture::digest), two
// spaces and its name. A frame that differs is written as one PNG of the reference beside the
// new frame and where they differ, into "<pictures>/changed/<run>/"; the reference picture
// comes from the picture store "<pictures>/store/<digest>.png", which keeps every frame that
// matched its reference or that an update wrote. Without the reference picture (a fresh build
// folder) the new frame is written alone.
// An update writes the run's section anew from the frames checked, and keeps them in the store.
class ReferenceFrames
{
public:
    struct Settings
    {
        std::string list;         // the reference list
        std::string pictures;     // the folder of the store and the changed frames
        bool update = false;      // write the run's section from this run
    };
    // From ZEZOV_REFERENCE_FRAMES (the list), ZEZOV_FRAME_PICTURES (the pictures' folder) and
    // ZEZOV_UPDATE_FRAMES (1: update).
    static Settings fromEnvironment();

    // The frame name and digest pairs of each run, in the order checked.
    using Entries = std::vector<std::pair<std::string, std::string>>;
    using List = std::map<std::string, Entries>;
    // Reads the list's text; each line it cannot read is named in `problems` and skipped.
    static List parseList(const std::string& text, std::vector<std::string>& problems);
    static std::string formatList(const List& list);
    // The file name of a changed frame: its number in the run and its name, letters and
    // digits kept, anything else one '-'.
    static std::string pictureName(size_t number, const std::string& name);

    struct Outcome
    {
        size_t checked = 0;
        std::vector<std::string> changed;  // differs from its reference
        std::vector<std::string> unknown;  // has no reference
        std::vector<std::string> unseen;   // has a reference and was not checked
        std::vector<std::string> problems; // files that could not be read or written
        size_t alone = 0;                  // changed or unknown frames written without a reference picture
        std::string changedFolder;         // where they went; empty when none
        bool listWritten = false;
        double hashSeconds = 0.0, pictureSeconds = 0.0;
        // Why the run fails, naming each frame; empty when every frame is as the list says.
        // After an update that wrote the list, only files that could not be written fail.
        std::string failure() const;
        // What was checked and written, and the time it took.
        std::string summary() const;
    };

    // `run` names the run's section. Empties the run's folder of changed frames.
    ReferenceFrames(Settings settings, std::string run);
    // Checks the frame shown as `name`; a name met again in the run gets " #2", " #3", ...
    void check(const std::string& frameName, const FramePicture& frame);
    // Compares what was checked with the list. An update writes the run's section when
    // `complete` (the walk ran to its end), and leaves the list as it was otherwise.
    Outcome finish(bool complete);

private:
    std::string uniqueName(const std::string& name);
    std::string changedFolder() const;
    std::string storePath(const std::string& digest) const;
    void keep(const std::string& digest, const FramePicture& frame);
    void writeChanged(const std::string& name, const std::string* reference,
                      const FramePicture& frame);
    void writeList();

    Settings m_settings;
    std::string m_run;
    std::map<std::string, std::string> m_references; // name to digest
    std::vector<std::string> m_listed;               // the names of the run's section, in order
    Entries m_checked;
    std::map<std::string, int> m_seen;
    bool m_storeFailed = false; // the store could not be written: no further tries
    Outcome m_outcome;
};
