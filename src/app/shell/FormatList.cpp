/*
 * Builds the help text that lists each file format with the patterns it reads and writes.
 * FormatListText walks the loader registry and passes each loader's load filter and save filter
 * through Collect, then does the same with the map filter. Collect merges entries whose
 * descriptions match once the pattern part is stripped, so a format read by one loader and written
 * by another ends up on a single line. Lines stay in the order their description first appears.
 */
#include "app/shell/FormatList.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "app/shell/OpenFilter.h"
#include "base/TextFormat.h"
#include "image/BitmapLoader.h"
#include "image/LoaderRegistry.h"

namespace pixtrel {

namespace {

// One output line; entries from different filters land here when their stripped descriptions are
// exactly equal.
struct TFormatLine {
  std::string name;  // the filter's description without its "(*.ext,...)"
  std::string read;  // the patterns read, "*.jpg *.jpeg"
  std::string write;
};

// Cuts from the last " (" onward, so "JPEG image (*.jpg;*.jpeg)" gives "JPEG image"; a description
// without " (" is kept whole.
std::string WithoutPatterns(std::string_view description) {
  const size_t open = description.rfind(" (");
  return std::string(open == std::string_view::npos ? description : description.substr(0, open));
}

// Adds the patterns of Filter ("desc|patterns|desc|patterns|...") to the lines of their formats.
void Collect(std::string_view filter, std::string TFormatLine::*patterns, std::vector<TFormatLine>& lines) {
  // Parts are taken two at a time as description and patterns; a final part with no patterns part
  // after it is skipped.
  const std::vector<std::string_view> parts = SplitFilter(filter);
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    const std::string name = WithoutPatterns(parts[i]);
    // A linear search by name keeps lines in first-appearance order; an unknown name is appended
    // with both lists empty.
    auto line = std::find_if(lines.begin(), lines.end(), [&](const TFormatLine& l) { return l.name == name; });
    if (line == lines.end()) line = lines.insert(lines.end(), {name, {}, {}});
    // The member pointer selects either the read or the write list, so one routine fills both.
    std::string& list = (*line).*patterns;
    // Patterns split at ";" are joined with blanks and added after any patterns earlier filters
    // gave this format, so "*.jpg;*.jpeg" becomes "*.jpg *.jpeg".
    for (const std::string_view pattern : SplitOn(parts[i + 1], ';'))
      list += (list.empty() ? "" : " ") + std::string(pattern);
  }
}

}  // namespace

std::string FormatListText() {
  std::vector<TFormatLine> lines;
  const TBitmapLoaders& registry = BitmapLoaders();
  for (int i = 0; i < registry.Count(); ++i) {
    Collect(registry.Item(i).GetLoadFilter(), &TFormatLine::read, lines);
    Collect(registry.Item(i).GetSaveFilter(), &TFormatLine::write, lines);
  }
  // Map and matrix files are listed as both read and written, after every registry format.
  Collect(MapFilesFilter(), &TFormatLine::read, lines);
  Collect(MapFilesFilter(), &TFormatLine::write, lines);
  std::string text;
  for (const TFormatLine& line : lines) {
    text += "  " + line.name + ":";
    if (!line.read.empty()) text += " read " + line.read;
    // The semicolon appears only between two present parts, as in "  JPEG image: read *.jpg; write
    // *.jpg".
    if (!line.read.empty() && !line.write.empty()) text += ";";
    if (!line.write.empty()) text += " write " + line.write;
    text += "\n";
  }
  return text;
}

}  // namespace pixtrel
