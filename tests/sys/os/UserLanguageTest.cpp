/*
 * Checks how the locale variables are turned into a numeric language id. US English and locales
 * without a match here give 1033, while the other listed languages give their primary id alone.
 * The first test varies LANG only, the second the precedence of the three variables.
 */
#include "sys/os/UserLanguage.h"

#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(UserLanguage, LocaleNamesGiveEnglishUsOrThePrimaryLanguage)
{
    struct Case
    {
        const char* lang; // null: unset
        uint16_t id;
    };
    // Territory, encoding and modifier do not matter for German or Spanish, and neither does
    // letter case. "english" must not match through its first two letters.
    const std::vector<Case> cases{
        {"en_US.UTF-8", 1033}, {"en_GB.UTF-8", 9},  {"de_CH.UTF-8", 7}, {"fr_CA", 12},
        {"it_IT.ISO-8859-1", 16}, {"es_ES@euro", 10}, {"nl_BE.UTF-8", 19}, {"pt_BR.UTF-8", 1033},
        {"C", 1033},           {"POSIX", 1033},     {"C.UTF-8", 1033},  {"", 1033},
        {nullptr, 1033},       {"DE_de", 7},        {"de", 7},          {"english", 1033},
    };
    for (const Case& c : cases)
    {
        ScopedEnvironment env;
        // Both outrank LANG, so values from the machine running the test would hide the case.
        env.set("LC_ALL", nullptr);
        env.set("LC_MESSAGES", nullptr);
        env.set("LANG", c.lang);
        EXPECT_EQ(sys::userDefaultLanguageId(), c.id) << (c.lang ? c.lang : "(unset)");
    }
}

TEST(UserLanguage, TheFirstSetOfLcAllLcMessagesAndLangDecides)
{
    struct Case
    {
        const char* all;
        const char* messages;
        const char* lang;
        uint16_t id;
    };
    // "C" counts as set: it gives 1033 at once and the German LC_MESSAGES is not consulted.
    const std::vector<Case> cases{
        {"fr_FR.UTF-8", "de_DE.UTF-8", "it_IT.UTF-8", 12},
        {nullptr, "de_DE.UTF-8", "it_IT.UTF-8", 7},
        {"", "", "it_IT.UTF-8", 16}, // empty counts as unset
        {"", "nl_NL", "", 19},
        {"C", "de_DE.UTF-8", "it_IT.UTF-8", 1033},
    };
    for (const Case& c : cases)
    {
        ScopedEnvironment env;
        env.set("LC_ALL", c.all);
        env.set("LC_MESSAGES", c.messages);
        env.set("LANG", c.lang);
        EXPECT_EQ(sys::userDefaultLanguageId(), c.id)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

} // namespace
