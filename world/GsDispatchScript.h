#pragma once

#include "base/BcObject.h"
#include "base/BcString.h"

#include <cstdint>
#include <memory>
#include <vector>

class BcStream;
class BcTokeniser;
class GsDispatchDefinition;
class GsDispatchScriptInstance;

// A dispatch script: the blocks of a dispatch file, read once and run by instances.
class GsDispatchScript : public BcObject
{
    BC_DECLARE_CLASS(GsDispatchScript, BcObject)

public:
    GsDispatchScript();
    ~GsDispatchScript() override;

    // File name, the spare word, the init block, the batch and terminate blocks and the
    // bespoke-animation lines.
    virtual void write(BcStream& stream) const;
    // Reads what write() wrote, registering each bespoke animation again; false when the
    // stream fails or a count cannot fit (what was read before stays).
    virtual bool read(BcStream& stream);

    // Reads the file into this script; 1 on success, 0 on failure (logged with the file and
    // line). Blocks read before a failure stay in the script.
    int loadDispatchFile(const BcString& fileName);
    // Appends the block read at the tokeniser to the batch blocks; 1 when there was one.
    int parseMessageBatch(BcTokeniser& tokeniser, int32_t once, int32_t wait);
    // "bespokeanim <file> <name> [loop [hasmovement]]": registers the animation and keeps
    // the line.
    void addBespokeAnim(BcTokeniser& tokeniser);
    static void registerBespokeAnim(const BcString& text);

    // A running copy with the given parameters: built, preloaded, reset and active.
    std::unique_ptr<GsDispatchScriptInstance>
    createInstance(const std::vector<BcString>& parameters) const;

    std::unique_ptr<GsDispatchDefinition> initBlock;
    std::vector<std::unique_ptr<GsDispatchDefinition>> batchBlocks;
    std::vector<std::unique_ptr<GsDispatchDefinition>> terminateBlocks;
    // Carried by the stream form; nothing reads or sets it.
    int32_t spareWord = 0;
    BcString fileName;
    std::vector<BcString> bespokeAnims;

private:
    bool readFields(BcStream& stream);
};
