#pragma once

// The venue of a single match (a quick game or a quick start): the level the current match
// record names in its second text, loaded into the top state's level. Main thread only.
class MatchVenue
{
public:
    // Loads the current match's venue, also when it is the level loaded already, with the
    // static camera as the match's view; `owner` names the caller in the log and `detail`
    // follows the venue's name there. Without a top state or a level nothing happens.
    static void load(const char* owner, const char* detail = "");
    // Shows the loading screen and unloads the top state's level.
    static void unload();
};
