#pragma once
// Languages as the language files name them: a language code starts with the four hexadecimal
// digits of a Windows locale identifier ("0419_Russian"), whose low ten bits are the primary
// language. Here they meet the POSIX locales ("ru_RU.UTF-8") the desktop session runs in.
#include <cstdint>
#include <string>
#include <string_view>

namespace pixtrel {

// The primary language of a language code ("0419_Russian" -> 0x19), 0 for a malformed code.
uint16_t PrimaryLanguageOfCode(std::string_view code);
// The primary language of a POSIX locale name ("ru_RU.UTF-8", "de", "C"), 0 when it names no
// language known here.
uint16_t PrimaryLanguageOfLocale(std::string_view locale);
// The ISO 639-1 code of a language code's language ("0419_Russian" -> "ru"), empty when unknown.
std::string LanguageIsoCode(std::string_view code);

}  // namespace pixtrel
