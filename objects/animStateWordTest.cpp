/*
 * Checks the arguments in order against a small word table and stops at the first word whose
 * status bit is set. A known word with a clear bit does not end the search: "stop finish" gives 1
 * when only the finish bit is set.
 */
#include "objects/animStateWordTest.h"

#include "models/GsAnimPlayer.h"
#include "world/GsMessage.h"

int32_t animStateWordTest(const GsMessage& message, const GsAnimPlayer& player)
{
    struct Word
    {
        const char* text;
        uint32_t length;
        uint32_t bit;
    };
    // Each length must equal its text's character count, or that word can never match.
    static const Word kWords[] = {{"stop", 4, GsAnimPlayer::statusHolding},
                                  {"finish", 6, GsAnimPlayer::statusPassedEnd},
                                  {"loop", 4, GsAnimPlayer::statusLooped},
                                  {"startnextlink", 13, GsAnimPlayer::statusAdvanced}};
    for (int32_t i = 0; i < message.argumentCount(); ++i)
    {
        const BcVariant argument = message.argumentText(i);
        const BcString& text = argument.text();
        for (const Word& word : kWords)
            if (text.length() == word.length && text.compareNoCase(word.text) == 0 &&
                player.testStatus(word.bit))
                return 1;
    }
    return 0;
}
