#pragma once

#include <string>

namespace tools
{

// Small particle scripts and venues built to cost the particle runtime and the venue totals
// as much as a file can ask for. Each script stands in for the venue's stage haze
// ("fx/stage_haze.ps", which runs in every venue): it defines the haze's two emitters,
// "StageHaze" and "LampHaze", so that the venue's emitter records run it.

// Where the crafted venues' emitter records find their script, and the emitters in it.
inline constexpr const char* kCraftedHazeScript = "fx/stage_haze.ps";
inline constexpr const char* kCraftedHazeEmitter = "StageHaze";
inline constexpr const char* kCraftedLampEmitter = "LampHaze";

// The haze as the generated venues have it: puffs drifting up from the stage, fewer under
// the lamps.
std::string craftedPlainHazeScript();
// "StageHaze" spawns `count` puffs at once ("initialparticle Puff <count>").
std::string craftedInitialParticlesScript(int count);
// "StageHaze" emits `rate` puffs a second and has no "maxparticles".
std::string craftedEmitRateScript(const std::string& rate);
// "StageHaze" carries emitters nested `depth` deep through "emitparticle" elements: each
// level's puffs (ten a second, living five seconds) run an emitter of the level below.
std::string craftedNestedEmittersScript(int depth);
// "StageHaze" cuts every frame into emission steps of a millionth of a second.
std::string craftedThinTimeSliceScript();
// The puff carries `count` "attachment" lines of its sprite.
std::string craftedManyAttachmentsScript(int count);

// The crafted venue (tools::craftedVenueGeometry) with `count` "ParticleEmitter" records on
// the stage haze's "StageHaze", all switched on.
std::string craftedManyHazeEmittersLevel(int count);
// The crafted venue with `count` "Lensflare" records of eight elements each.
std::string craftedManyLensflaresLevel(int count);
// The crafted venue with `count` "Lightning" records of one straight bolt between its two
// posts, one unit apart, cut into five pieces: each draws five segments a frame.
std::string craftedOneBoltLightningLevel(int count);

} // namespace tools
