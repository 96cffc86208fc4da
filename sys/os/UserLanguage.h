#pragma once

#include <cstdint>
#include <string>

// The user's language as a system language id: the primary language in the low ten bits and
// the sublanguage above them (1033 is English as spoken in the United States). Read from the
// POSIX locale, so that a test can change the environment between calls.

namespace sys
{

constexpr uint16_t kLanguageIdEnglishUs = 1033;

// The language id of a locale name ("de_CH.UTF-8", "fr_CA@euro", "C"): 1033 for en_US,
// else the primary language alone: English 9, German 7, Spanish 10, French 12, Italian 16,
// Dutch 19. Any other language, "C", "POSIX" and the empty name give 1033.
uint16_t languageIdForLocale(const std::string& locale);

// The id of the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty; 1033 when
// none is.
uint16_t userDefaultLanguageId();

} // namespace sys
