/*
 * Builds the image information text: the Save as panel's lines and the kind, then, for a document
 * loaded from a file, that file's path, size and change time read from disk, then the load facts'
 * source information and EXIF summary.
 */
#include "app/document/ImageInformation.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "app/document/ImageDocument.h"
#include "app/document/SaveAsPanel.h"
#include "app/view/StatusTexts.h"
#include "base/TextFormat.h"
#include "formats/jpeg/JPEGDocumentMetadata.h"

namespace pixtrel {

namespace {

// "File: <path>", "File size: N bytes" and "Changed: YYYY-MM-DD HH:MM:SS" (local time), or
// nothing when the file cannot be looked at.
std::string FileLines(const std::string& path) {
  std::error_code error;
  const std::filesystem::path file(path);
  const uintmax_t bytes = std::filesystem::file_size(file, error);
  // A size that cannot be read drops all file lines; a change time that cannot be read drops only
  // its own line.
  if (error) return {};
  const auto changed = std::filesystem::last_write_time(file, error);
  std::string lines = "File: " + path + "\nFile size: " + IntToStr(static_cast<int64_t>(bytes)) + " bytes\n";
  if (error) return lines;
  // The file clock time goes to the system clock so to_time_t and localtime_r can render it in
  // local time; if localtime_r or strftime fails, the line is left out.
  const std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(changed)));
  std::tm local{};
  char text[32];
  if (localtime_r(&seconds, &local) != nullptr && std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) > 0)
    lines += "Changed: " + std::string(text) + "\n";
  return lines;
}

}  // namespace

std::string ImageInformationText(const TImageDocument& document) {
  std::string text = SaveAsPanelText(document.Image()) + "\nKind: " + KindText(document.Kind()) + "\n";
  if (document.LoadedFromFile()) {
    const std::string file = FileLines(document.FileName());
    if (!file.empty()) text += "\n" + file;
  }
  const TLoadFacts& facts = document.LoadFacts();
  if (!facts.sourceInfo.empty()) text += "\n" + facts.sourceInfo + "\n";
  if (facts.metadata != nullptr && facts.metadata->HasExif()) text += "\n" + ExifInfoText(*facts.metadata);
  return text;
}

}  // namespace pixtrel
