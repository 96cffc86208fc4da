#pragma once

#include "base/BcSingletonObject.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>

// The one report of assets that were asked for and not found. Every loader that cannot find
// what it was asked for (a file, a texture, a movie label, an audio cue or bank, a camera
// point, an animation state, a string-table item) reports it here; the report logs one line
// "missing <kind>: <name> (<who asked>)" the first time a name of a kind is reported
// (letter case ignored, as data names are) and counts the distinct names by kind. A run that
// logs no such line used only assets that exist. Main thread only.
class BcMissingAssetReport : public BcSingletonObject<BcMissingAssetReport>
{
    BC_DECLARE_CLASS(BcMissingAssetReport, BcSingletonObject<BcMissingAssetReport>)

public:
    enum Kind
    {
        kFile,
        kTexture,
        kMovieLabel,
        kAudioCue,
        kAudioBank,
        kCameraPoint,
        kAnimationState,
        kStringItem,
        kKindCount
    };

    // The kind as the log line names it ("file", "movie label", ...).
    static const char* kindName(Kind kind);

    // Logs the line for a name not reported before under this kind; true when it was new.
    // A null name or asker reads as empty.
    bool report(Kind kind, const char* name, const char* who);
    // Distinct names reported under the kind.
    uint32_t count(Kind kind) const;
    // Distinct names reported under every kind.
    uint32_t total() const;
    // Forgets every report (a new run in the same process, tests).
    void clear();

private:
    std::array<std::unordered_set<std::string>, kKindCount> m_names;
};

// Reports a missing asset through the one report: one call at each lookup that failed.
inline void reportMissingAsset(BcMissingAssetReport::Kind kind, const char* name, const char* who)
{
    BcMissingAssetReport::instance()->report(kind, name, who);
}
