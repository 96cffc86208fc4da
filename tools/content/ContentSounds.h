#pragma once

namespace content
{

class ContentOutput;

// The sound banks under "Scripts/AudioScripts/" and the WAVs they play, under
// "Resources/Sounds/<bank>/": synthesized effects ("Other", "Zezov", "PartyGames"), the
// crowd ("Crowd"), the five music loops the music player streams, and the announcer's cues
// spoken by espeak-ng ("Announcer").
class ContentSounds
{
public:
    // False when a file could not be written or the speech synthesiser failed.
    static bool write(ContentOutput& out);
};

} // namespace content
