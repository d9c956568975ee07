/*
 * Chooses the combine dialog's starting images by image count or by the plane suffixes in the open
 * images' names, and keeps user formulas as one settings string with the separator between them.
 * Splitting drops empty pieces, and remembering strips separators from a formula first, so a list
 * that is joined and split again comes back with the same entries.
 */
#include "app/operations/dialogs/CombineDialogModel.h"

#include "app/operations/dialogs/NewImageDialogModel.h"

namespace pixtrel {

namespace {

constexpr std::string_view kSeparator = "\xC2\xA7";  // "§" in UTF-8

// Cuts at the last dot only: "a.b.png" gives "a.b", and a name without a dot is returned whole.
std::string_view WithoutExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// Every name is tried without its extension before any whole name is tried, so a stem match later
// in the list beats a whole-name match earlier in it.
int32_t FirstEndingWith(const std::vector<std::string>& names, std::string_view suffix) {
  for (size_t i = 0; i < names.size(); ++i)
    if (WithoutExtension(names[i]).ends_with(suffix)) return static_cast<int32_t>(i);
  for (size_t i = 0; i < names.size(); ++i)
    if (std::string_view(names[i]).ends_with(suffix)) return static_cast<int32_t>(i);
  return kNoImage;
}

}  // namespace

TCombineChoiceIndices InitialCombineChoices(int32_t imageCount) {
  // Two images give {0, 1, none}, one gives {0, none, none}, and none gives three kNoImage.
  if (imageCount >= 3) return {2, 1, 0};
  return {imageCount >= 1 ? 0 : kNoImage, imageCount >= 2 ? 1 : kNoImage, kNoImage};
}

void PresetCombineChoices(TCombineMode mode, const std::vector<std::string>& fileNames,
                          TCombineChoiceIndices& choices) {
  const auto suffixes = CombinePlaneSuffixes(mode);
  // A mode without plane suffixes leaves every choice untouched.
  if (!suffixes) return;
  for (size_t k = 0; k < 3; ++k)
    if (const int32_t found = FirstEndingWith(fileNames, (*suffixes)[k]); found != kNoImage) choices[k] = found;
}

std::vector<std::string> SplitCombineExpressions(const std::string& setting) {
  std::vector<std::string> formulas;
  size_t start = 0;
  // The separator is two bytes, so the next piece starts two bytes past it. "a§§b" yields only "a"
  // and "b", a trailing "§" adds nothing, and "" yields an empty list.
  while (start <= setting.size()) {
    const size_t end = setting.find(kSeparator, start);
    const std::string piece = setting.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!piece.empty()) formulas.push_back(piece);
    if (end == std::string::npos) break;
    start = end + kSeparator.size();
  }
  return formulas;
}

std::string JoinCombineExpressions(const std::vector<std::string>& formulas) {
  std::string joined;
  for (size_t i = 0; i < formulas.size(); ++i) joined += (i ? std::string(kSeparator) : "") + formulas[i];
  return joined;
}

void RememberCombineExpression(std::vector<std::string>& formulas, const std::string& text, size_t maxRows) {
  std::string clean = text;
  // A formula containing "§" would otherwise split into two entries when the list is stored and
  // read back.
  for (size_t at; (at = clean.find(kSeparator)) != std::string::npos;) clean.erase(at, kSeparator.size());
  RememberExpression(formulas, clean, maxRows);
}

}  // namespace pixtrel
