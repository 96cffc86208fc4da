#include "tools/content/ContentGenerator.h"

#include "tools/content/ContentBoard.h"
#include "tools/content/ContentCharacters.h"
#include "tools/content/ContentCommentary.h"
#include "tools/content/ContentFonts.h"
#include "tools/content/ContentLevels.h"
#include "tools/content/ContentMatchMovies.h"
#include "tools/content/ContentMenuText.h"
#include "tools/content/ContentMovies.h"
#include "tools/content/ContentOutput.h"
#include "tools/content/ContentPartyMovies.h"
#include "tools/content/ContentPartyPictures.h"
#include "tools/content/ContentPictures.h"
#include "tools/content/ContentSettings.h"
#include "tools/content/ContentSounds.h"
#include "tools/content/ContentText.h"
#include "tools/content/ContentVenues.h"

#include <string>

namespace content
{

namespace
{

// A kind whose writer reports nothing itself: what it wrote is checked with the output's.
template <void (*kWrite)(ContentOutput&)> bool written(ContentOutput& out)
{
    kWrite(out);
    return true;
}

template <bool (*kWrite)(ContentOutput&, const std::string&)> bool inDefaultFont(ContentOutput& out)
{
    return kWrite(out, ContentFonts::kDefaultFontFolder);
}

} // namespace

bool ContentGenerator::generate(ContentOutput& out)
{
    using Kind = bool (*)(ContentOutput&);
    const Kind kinds[] = {
        written<ContentSettings::write>,
        inDefaultFont<ContentFonts::write>,
        ContentText::write,
        ContentMenuText::write,
        ContentSounds::write,
        ContentCommentary::write,
        written<ContentBoard::write>,
        written<ContentVenues::write>,
        written<ContentCharacters::write>,
        written<ContentMatchMovies::write>,
        inDefaultFont<ContentPictures::write>,
        inDefaultFont<ContentMovies::write>,
        inDefaultFont<ContentPartyMovies::write>,
        inDefaultFont<ContentPartyPictures::write>,
        ContentLevels::write,
    };
    // A data set with a kind missing is of no use: the first kind that fails, or a write
    // that fails, ends the generation.
    for (Kind kind : kinds)
        if (!kind(out) || !out.ok())
            return false;
    return true;
}

} // namespace content
