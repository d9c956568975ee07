/*
 * Turns the open dialog's filter text into association check boxes. Description and mask pairs are
 * walked in order, the all-files and known-formats entries are skipped, the map entry loses its
 * "*.txt" masks, and each "*." extension in a description that SafeExtension accepts becomes one
 * box.
 */
#include "app/desktop/AssociationBoxes.h"

#include "app/desktop/DesktopEntryText.h"
#include "app/shell/OpenFilter.h"
#include "app/translation/ResourceStrings.h"

namespace pixtrel {

namespace {

void RemoveAll(std::string& text, std::string_view part) {
  // The search resumes at the erase point, because the text that followed the removed part has
  // moved there.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

std::string TrimmedRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// One box per "*." in description.
void AddBoxes(const std::string& description, int iconNumber, std::vector<TAssociationBox>& boxes) {
  const size_t open = description.find("(*");
  // name is the text before "(*" with its trailing space, e.g. "Portable Network Graphics "; the
  // caption keeps it, and the description gets it trimmed.
  const std::string name = description.substr(0, open == std::string::npos ? description.size() : open);
  for (size_t star = description.find("*."); star != std::string::npos; star = description.find("*.", star + 2)) {
    const size_t dot = star + 1;
    // An extension ends at a space, ")", "," or ";": "(*.jpg,*.jpeg)" yields "jpg" and then
    // "jpeg". The caption shows it as written, while the box stores the lower-case form.
    const size_t end = description.find_first_of(" ),;", dot);
    const std::string extension(
        description.substr(dot + 1, end == std::string::npos ? std::string::npos : end - dot - 1));
    const std::string safe = SafeExtension(extension);
    if (safe.empty()) continue;
    boxes.push_back({name + "(*." + extension + ")", safe, TrimmedRight(name), iconNumber});
  }
}

}  // namespace

std::vector<TAssociationBox> AssociationBoxes(std::string_view openFilter) {
  const std::vector<std::string_view> parts = SplitFilter(openFilter);
  const std::string knownFormats = LoadResString(TResId::SKnownImageFormats);
  const std::string maps = LoadResString(TResId::SMapMatrixFiles);
  std::vector<TAssociationBox> boxes;
  // A trailing description without a mask is not read.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string description(parts[i]);
    if (parts[i + 1] == "*.*" || description.starts_with(knownFormats)) continue;
    const bool isMap = description == maps;
    if (isMap) {
      // Both orders are removed so that "*.txt" goes whether it leads the list or follows another
      // mask.
      RemoveAll(description, "*.txt,");
      RemoveAll(description, ",*.txt");
    }
    AddBoxes(description, isMap ? kMapIconNumber : kImageIconNumber, boxes);
  }
  return boxes;
}

}  // namespace pixtrel
