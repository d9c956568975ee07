/*
 * Converts between language codes that begin with the four hexadecimal digits of a Windows locale
 * identifier and POSIX locale names, through one table pairing each primary language number with
 * its ISO 639-1 code. PrimaryLanguageOfCode reads the number from a code, PrimaryLanguageOfLocale
 * looks a locale's leading language up in the table, and LanguageIsoCode chains the first with the
 * reverse lookup. The value 0 stands for no known language throughout, and no table entry uses it.
 */
#include "app/translation/LanguageNames.h"

#include <charconv>

namespace pixtrel {

namespace {

struct TLanguage {
  uint16_t primaryId;        // low ten bits of the Windows locale identifier
  std::string_view isoCode;  // ISO 639-1, as POSIX locales begin
};

// Searched linearly in both directions; every number and every code occurs once, so the first
// match is the only one.
constexpr TLanguage kLanguages[] = {
    {0x01, "ar"}, {0x02, "bg"}, {0x04, "zh"}, {0x05, "cs"}, {0x06, "da"}, {0x07, "de"}, {0x08, "el"},
    {0x09, "en"}, {0x0A, "es"}, {0x0B, "fi"}, {0x0C, "fr"}, {0x0D, "he"}, {0x0E, "hu"}, {0x10, "it"},
    {0x11, "ja"}, {0x12, "ko"}, {0x13, "nl"}, {0x14, "nb"}, {0x15, "pl"}, {0x16, "pt"}, {0x18, "ro"},
    {0x19, "ru"}, {0x1A, "hr"}, {0x1B, "sk"}, {0x1D, "sv"}, {0x1F, "tr"}, {0x22, "uk"}, {0x23, "be"},
    {0x24, "sl"}, {0x25, "et"}, {0x26, "lv"}, {0x27, "lt"}, {0x3F, "kk"},
};

}  // namespace

uint16_t PrimaryLanguageOfCode(std::string_view code) {
  unsigned value = 0;
  // A code shorter than four characters cannot hold the identifier; "0419_Russian" parses "0419"
  // as 0x419, and masking with 0x3FF leaves 0x19.
  if (code.size() < 4) return 0;
  const auto [end, error] = std::from_chars(code.data(), code.data() + 4, value, 16);
  // from_chars must consume all four characters, so "04x9", which stops after two, is rejected as
  // malformed.
  if (error != std::errc() || end != code.data() + 4) return 0;
  return static_cast<uint16_t>(value & 0x3FF);
}

uint16_t PrimaryLanguageOfLocale(std::string_view locale) {
  // The language ends at the first separator: "ru_RU.UTF-8" gives "ru"; "C" has none, stays whole,
  // matches nothing and gives 0.
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@-"));
  if (language == "no" || language == "nn") return 0x14;  // the Norwegian written forms share one
  for (const TLanguage& entry : kLanguages)
    if (entry.isoCode == language) return entry.primaryId;
  return 0;
}

std::string LanguageIsoCode(std::string_view code) {
  // A malformed code yields 0, which matches no entry, so the result is empty.
  const uint16_t primaryId = PrimaryLanguageOfCode(code);
  for (const TLanguage& language : kLanguages)
    if (language.primaryId == primaryId) return std::string(language.isoCode);
  return {};
}

}  // namespace pixtrel
