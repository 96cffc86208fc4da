/*
 * Reads a line-based sound bank by recursive descent and answers lookups by name or index. parse
 * hands each named block to parseSound, which goes through parseSoundBody and parseLayer down to
 * parseLayerLine, all moving one shared tokeniser. The block parsers return with the tokeniser
 * still on their closing "}", and the caller steps past it. A syntax error is reported once, in
 * fail, and then travels up as a plain false. A layer joins its sound, and a sound the bank, only
 * once read without error.
 */
#include "sound/SndAudioScript.h"

#include "base/BcEvaluator.h"
#include "base/BcFile.h"
#include "base/BcLog.h"
#include "base/BcMissingAssetReport.h"
#include "base/BcTokeniser.h"
#include "sound/SndSampleSet.h"
#include "sound/SndSound.h"

#include <climits>
#include <memory>

namespace
{

// The largest distance of "range" as a multiple of the smallest, in single precision.
constexpr float kRangeFactor = 128.0f * 0.35f;

// An optional sign and the leading decimal digits; anything else reads as 0. Saturates
// instead of overflowing.
int32_t leadingInteger(const BcString& text)
{
    // Reading stops at the first character that is no digit: "-12x" gives -12, "x12" gives 0.
    const char* c = text.c_str();
    bool negative = false;
    if (*c == '+' || *c == '-')
        negative = *c++ == '-';
    int64_t value = 0;
    for (; *c >= '0' && *c <= '9'; ++c)
    {
        value = value * 10 + (*c - '0');
        // Clamped after every digit, so the 64-bit value cannot overflow however long the text.
        // The cap is one past INT32_MAX to keep -2147483648 reachable; the return below trims the
        // positive case.
        if (value > int64_t{INT32_MAX} + 1)
            value = int64_t{INT32_MAX} + 1;
    }
    value = negative ? -value : value;
    return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value);
}

bool isLine(const BcTokeniser& tokeniser, const char* word)
{
    return tokeniser.tokenCount() == 1 && tokeniser.token(0) == word;
}

} // namespace

SndAudioScript::SndAudioScript(const BcString& name)
{
    setName(name);
}

SndAudioScript::~SndAudioScript()
{
    SndAudioScript::unload();
}

void SndAudioScript::unload()
{
    m_sounds.clear();
}

bool SndAudioScript::parse(const BcString& path)
{
    // Stored before anything can go wrong, since fail quotes it in its message.
    m_path = path;
    // A missing file goes to the missing-asset report and skips fail, so no error box is shown for
    // it.
    if (!fileExists(path))
    {
        reportMissingAsset(BcMissingAssetReport::kAudioBank, path.c_str(), "SndAudioScript");
        return false;
    }
    BcTokeniser tokeniser(path);
    // Each successful parseSound either reaches the end or moves past a "}", so the loop advances.
    while (!tokeniser.atEnd())
    {
        if (!parseSound(tokeniser))
            return false;
    }
    return true;
}

bool SndAudioScript::fail(BcTokeniser& tokeniser, const char* problem, uint32_t line)
{
    tokeniser.setError(problem);
    logError("SndAudioScript: \"%s\" line %u: %s\n", m_path.c_str(),
             line ? line : tokeniser.lineNumber(), problem);
    showErrorMessage("Error: %s", "Audio Error", lastErrorText().c_str());
    // The constant false lets a caller report and give up in a single return statement.
    return false;
}

// A name line, then "{", the body and "}"; a name on the last line is a sound without
// layers.
bool SndAudioScript::parseSound(BcTokeniser& tokeniser)
{
    // The counted reference frees the half-read sound on the early returns below.
    BcRefPointer<SndSound> sound(new SndSound(tokeniser.token(0)));
    tokeniser.nextLine();
    if (tokeniser.atEnd())
    {
        m_sounds.push_back(sound);
        return true;
    }
    if (!isLine(tokeniser, "{"))
        return fail(tokeniser, "a sound's name must be followed by a line holding only \"{\"");
    if (!parseSoundBody(tokeniser, *sound))
        return false;
    m_sounds.push_back(sound);
    // Moves off the closing "}" so that parse finds the next sound's name as the current line.
    tokeniser.nextLine();
    return true;
}

bool SndAudioScript::parseSoundBody(BcTokeniser& tokeniser, SndSound& sound)
{
    // Remembered because an unclosed block is noticed only at the end of the file, far from the
    // brace at fault.
    const uint32_t opened = tokeniser.lineNumber();
    for (;;)
    {
        tokeniser.nextLine();
        if (tokeniser.atEnd())
            return fail(tokeniser, "the sound opened here is not closed", opened);
        const BcString word = tokeniser.token(0);
        if (word == "}")
            return tokeniser.tokenCount() == 1 ? true : fail(tokeniser, "\"}\" must stand alone");
        if (word == "spatial")
        {
            const BcString value = tokeniser.token(1);
            if (value == "2d")
                sound.setKind(SndSound::kPlain);
            else if (value == "3d")
                sound.setKind(SndSound::kSpatial);
            else
                return fail(tokeniser, "\"spatial\" takes \"2d\" or \"3d\"");
            continue;
        }
        if (word == "layer")
        {
            if (tokeniser.tokenCount() != 1)
                return fail(tokeniser, "\"layer\" must stand alone");
            // Consumes the keyword's line, so that both spellings of a layer reach parseLayer with
            // "{" as the current line.
            tokeniser.nextLine();
            if (tokeniser.atEnd() || !isLine(tokeniser, "{"))
                return fail(tokeniser, "\"layer\" must be followed by a line holding only \"{\"");
        }
        else if (!isLine(tokeniser, "{"))
        {
            return fail(tokeniser, "a sound holds \"spatial\", \"layer\" and layer blocks only");
        }
        if (!parseLayer(tokeniser, sound))
            return false;
    }
}

bool SndAudioScript::parseLayer(BcTokeniser& tokeniser, SndSound& sound)
{
    // Owned here until its "}" is read, then moved into the sound; an error before that deletes
    // it.
    auto layer = std::make_unique<SndSampleSet>(&sound);
    const uint32_t opened = tokeniser.lineNumber();
    for (;;)
    {
        tokeniser.nextLine();
        if (tokeniser.atEnd())
            return fail(tokeniser, "the layer opened here is not closed", opened);
        if (tokeniser.token(0) == "}")
        {
            if (tokeniser.tokenCount() != 1)
                return fail(tokeniser, "\"}\" must stand alone");
            sound.addLayer(std::move(layer));
            return true;
        }
        if (!parseLayerLine(tokeniser, *layer))
            return false;
    }
}

bool SndAudioScript::parseLayerLine(BcTokeniser& tokeniser, SndSampleSet& layer)
{
    const BcString word = tokeniser.token(0);
    const uint32_t count = tokeniser.tokenCount();
    if (word == "sample")
    {
        if (count != 2)
            return fail(tokeniser, "\"sample\" takes one file name");
        if (!layer.addSample(tokeniser.token(1)))
            return fail(tokeniser, "the sample cannot be added");
        return true;
    }
    if (word == "randomstartpos")
    {
        if (count != 1)
            return fail(tokeniser, "\"randomstartpos\" must stand alone");
        layer.setRandomStartPosition(true);
        return true;
    }
    if (word == "priority" || word == "loop")
    {
        if (count != 2)
            return fail(tokeniser, "\"priority\" and \"loop\" take one value");
        const BcString value = tokeniser.token(1);
        if (word == "priority")
            layer.setPriority(leadingInteger(value));
        else
            layer.setLoopCount(value == "forever" ? -1 : leadingInteger(value));
        return true;
    }
    // The words below all read token 1, so one check covers them. An unknown word without a value
    // also ends here; one with a value falls through to the last else.
    if (count < 2)
        return fail(tokeniser, "a layer word that is unknown or lacks its value");
    if (word == "range")
    {
        const float minimum = static_cast<float>(tokeniser.token(1).toFloat());
        // The factor is 44.8, and a given maximum can only lower the result: "range 10" ends at
        // 448, "range 10 200" at 200, and "range 10 900" at 448 again.
        float maximum = minimum * kRangeFactor;
        if (count == 3)
        {
            const float given = static_cast<float>(tokeniser.token(2).toFloat());
            if (given < maximum)
                maximum = given;
        }
        layer.setRange(minimum, maximum);
        return true;
    }
    if (word == "mixgroup")
    {
        layer.setMixGroup(tokeniser.token(1));
        return true;
    }
    // Only the controller kind differs between the three words, so it is chosen first and they
    // share the waveform parsing. The -1 never reaches addController, because the last branch
    // returns.
    int32_t kind = -1;
    if (word == "volume")
        kind = SndSampleSet::kVolumeController;
    else if (word == "pan")
        kind = SndSampleSet::kPanController;
    else if (word == "pitch")
        kind = SndSampleSet::kPitchController;
    else
        return fail(tokeniser, "a layer word that is unknown or lacks its value");
    BcRefPointer<BcEvaluator> evaluator(new BcEvaluator());
    if (!evaluator->parse(tokeniser, 0))
        return fail(tokeniser, "a waveform that does not parse");
    layer.addController(kind, evaluator);
    return true;
}

bool SndAudioScript::findSound(const BcString& name, int32_t* index) const
{
    // A linear search in file order, so of several sounds with the same name the earliest wins.
    for (size_t i = 0; i < m_sounds.size(); ++i)
    {
        if (m_sounds[i]->name().equalsNoCase(name))
        {
            if (index)
                *index = static_cast<int32_t>(i);
            return true;
        }
    }
    // Writing -1 on a miss keeps a caller from using a stale index; soundAt answers null for it.
    if (index)
        *index = -1;
    return false;
}

SndSound* SndAudioScript::soundAt(int32_t index) const
{
    // The sign is tested before the cast to an unsigned size.
    if (index < 0 || static_cast<size_t>(index) >= m_sounds.size())
        return nullptr;
    return m_sounds[static_cast<size_t>(index)].get();
}

BcRefPointer<SndSound> SndAudioScript::soundReference(int32_t index) const
{
    // An index out of range gives a reference made from null, so test it before use.
    return BcRefPointer<SndSound>(soundAt(index));
}
