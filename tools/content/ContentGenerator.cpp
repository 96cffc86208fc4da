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

namespace content
{

bool ContentGenerator::generate(ContentOutput& out)
{
    bool ok = true;
    ContentSettings::write(out);
    ok = ContentFonts::write(out) && ok;
    ok = ContentText::write(out) && ok;
    ok = ContentMenuText::write(out) && ok;
    ok = ContentSounds::write(out) && ok;
    ok = ContentCommentary::write(out) && ok;
    ContentBoard::write(out);
    ContentVenues::write(out);
    ContentCharacters::write(out);
    ContentMatchMovies::write(out);
    ok = ContentPictures::write(out, ContentFonts::kDefaultFontFolder) && ok;
    ok = ContentMovies::write(out, ContentFonts::kDefaultFontFolder) && ok;
    ok = ContentPartyMovies::write(out, ContentFonts::kDefaultFontFolder) && ok;
    ok = ContentPartyPictures::write(out, ContentFonts::kDefaultFontFolder) && ok;
    ok = ContentLevels::write(out) && ok;
    return ok && out.ok();
}

} // namespace content
