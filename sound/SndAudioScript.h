#pragma once

#include "base/BcRefPointer.h"
#include "base/BcResource.h"

#include <cstdint>
#include <vector>

class BcTokeniser;
class SndSampleSet;
class SndSound;

// An audio script (".audio" bank): named sounds in file order, each of one or more layers.
// A resource named by the path it was requested under. Reading stops at the first error,
// which is logged with the file and line; the sounds read before it stay.
//
// The text, one construct to a line, keywords in any case:
//   <sound name>
//   {
//     spatial 2d|3d
//     layer            (optional: a "{" line alone also starts a layer)
//     {
//       sample <file>  priority <n>  loop <n>|forever  range <min> [<max>]
//       volume|pan|pitch <waveform> [base [amplitude [phase [frequency]]]]
//       mixgroup <category>  randomstartpos
//     }
//   }
class SndAudioScript : public BcResource
{
    BC_DECLARE_CLASS(SndAudioScript, BcResource)

public:
    explicit SndAudioScript(const BcString& name = BcString());
    ~SndAudioScript() override;

    // Reads the script at `path`, appending its sounds; false at the first error (logged,
    // the failing sound dropped) and when the file cannot be opened.
    bool parse(const BcString& path);
    // Lets every sound go (a sound still referenced elsewhere lives on).
    void unload() override;

    // The first sound named `name` ignoring case; -1 in `index` and false when none.
    bool findSound(const BcString& name, int32_t* index) const;
    int32_t soundCount() const { return static_cast<int32_t>(m_sounds.size()); }
    SndSound* soundAt(int32_t index) const;
    BcRefPointer<SndSound> soundReference(int32_t index) const;
    // The sounds in file order. A copy holds a counted reference to each: whoever keeps one
    // keeps everything the script plays alive after its resource level has deleted the script.
    const std::vector<BcRefPointer<SndSound>>& sounds() const { return m_sounds; }
    const BcString& path() const { return m_path; }

private:
    bool parseSound(BcTokeniser& tokeniser);
    bool parseSoundBody(BcTokeniser& tokeniser, SndSound& sound);
    bool parseLayer(BcTokeniser& tokeniser, SndSound& sound);
    bool parseLayerLine(BcTokeniser& tokeniser, SndSampleSet& layer);
    // Logs the problem at the current line, or at `line` when given (a block the file ends
    // in is reported where it opened).
    bool fail(BcTokeniser& tokeniser, const char* problem, uint32_t line = 0);

    std::vector<BcRefPointer<SndSound>> m_sounds;
    BcString m_path;
};
