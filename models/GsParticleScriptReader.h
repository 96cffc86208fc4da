#pragma once

#include "base/BcEvaluator.h"

#include <cstdint>
#include <memory>

class BcString;
class BcTokeniser;
class GsParticleGroup;

// Reads the particle script named by the group's name into the group: elements, particle
// and emitter blocks and graphs. 1 when the whole file was read or no such file exists; 0
// when reading stopped at a faulty block or graph (logged with file, line and reason), in
// which case the group keeps what was read before it.
int32_t readParticleScript(GsParticleGroup& group);

// Helpers shared by the block readers. Each records `reason` on the tokeniser and returns
// false, so that a reader can write `return particleScriptFail(tokeniser, "...")`.
bool particleScriptFail(BcTokeniser& tokeniser, const char* reason);
// An evaluator on the current line: keyword, waveform or graph name, up to four numbers.
// Does not advance the tokeniser.
bool readParticleEvaluator(BcTokeniser& tokeniser, std::unique_ptr<BcEvaluator>& out);
// "true" in any case.
bool particleScriptFlag(const BcString& word);
