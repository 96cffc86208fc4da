/*
 * Picks the first locale variable with a value and turns its language and territory into a numeric
 * language id, with US English as the answer whenever nothing matches.
 */
#include "sys/os/UserLanguage.h"

#include <cctype>
#include <cstdlib>

namespace sys
{
namespace
{

struct PrimaryLanguage
{
    const char* code;
    uint16_t id;
};

// The languages the game knows; any other falls back to English.
constexpr PrimaryLanguage kPrimaryLanguages[] = {
    {"en", 9}, {"de", 7}, {"es", 10}, {"fr", 12}, {"it", 16}, {"nl", 19},
};

std::string lowerCased(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

uint16_t languageIdForLocale(const std::string& locale)
{
    // language[_territory][.codeset][@modifier]
    const std::string name = lowerCased(locale.substr(0, locale.find_first_of(".@")));
    // "de_CH.UTF-8" has become "de_ch" by now, giving language "de", territory "ch" and the result
    // 7.
    const std::string language = name.substr(0, name.find('_'));
    const std::string territory =
        name.find('_') == std::string::npos ? std::string() : name.substr(name.find('_') + 1);
    // Must come before the table, where "en" alone gives 9, as it does for "en_GB".
    if (language == "en" && territory == "us")
        return kLanguageIdEnglishUs;
    for (const PrimaryLanguage& known : kPrimaryLanguages)
        if (language == known.code)
            return known.id;
    return kLanguageIdEnglishUs;
}

uint16_t userDefaultLanguageId()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        // The first variable with a value decides, even if its language is unknown: LC_ALL=C gives
        // 1033 although LANG says de_DE.
        if (value && value[0])
            return languageIdForLocale(value);
    }
    return kLanguageIdEnglishUs;
}

} // namespace sys
