#include "cli/ImageFiles.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <new>

#include "base/Exceptions.h"
#include "base/FileNameExtension.h"
#include "image/LoaderRegistry.h"

namespace pixtrel::cli {

namespace {

// The format the file's first bytes show, as its usual extension; "" when none we know.
std::string ContentFormatOf(const std::string& path) {
  char head[8] = {};
  std::ifstream(path, std::ios::binary).read(head, sizeof head);
  if (std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0) return "PNG";
  if (std::memcmp(head, "\x8aMNG\r\n\x1a\n", 8) == 0) return "MNG";
  if (std::memcmp(head, "\xff\xd8\xff", 3) == 0) return "JPG";
  if (std::memcmp(head, "BM", 2) == 0) return "BMP";
  return "";
}

bool SameFormat(const std::string& extension, const std::string& content) {
  if (content == "JPG") return extension == "JPG" || extension == "JPEG" || extension == "JPE";
  return extension == content;
}

// Why Path cannot name an image file at all, or "".
std::string NameProblem(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return "Unsupported file format: a folder, not a file";
  if (UpperCaseExtension(path).empty())
    return "Unsupported file format: the name has no extension to choose the format by";
  return "";
}

[[noreturn]] void RaiseAbout(const std::string& path, const std::string& message, const std::string& detail = {}) {
  throw Exception(path + ": " + message, detail);
}

// Runs Body; a failure is raised again naming Path. Loading adds what the content is when it is
// not what the name says.
template <class Body>
void NamingTheFile(const std::string& path, bool loading, Body body) {
  if (const std::string problem = NameProblem(path); !problem.empty()) RaiseAbout(path, problem);
  try {
    body();
  } catch (const std::bad_alloc&) {
    RaiseAbout(path, "Out of memory");
  } catch (const Exception& e) {
    const std::string content = loading ? ContentFormatOf(path) : "";
    if (!content.empty() && !SameFormat(UpperCaseExtension(path), content))
      RaiseAbout(path, e.Message() + " (the file holds " + (content == "JPG" ? "JPEG" : content) + " data)",
                 e.Detail());
    if (e.Message().find(path) != std::string::npos) throw;  // it names the file already
    RaiseAbout(path, e.Message(), e.Detail());
  }
}

}  // namespace

TLoadFindings LoadImageFile(const std::string& path, TLinearBitmap& bitmap) {
  TLoadFindings found;
  NamingTheFile(path, true, [&] { found = LoadBitmapFile(bitmap, path, {}); });
  return found;
}

void SaveImageFile(const std::string& path, const TLinearBitmap& bitmap, const TSaveOptions& options) {
  NamingTheFile(path, false, [&] { SaveBitmapFile(bitmap, path, options); });
}

bool IsMapFileName(const std::string& fileName) {
  const std::string extension = UpperCaseExtension(fileName);
  return extension == "MAP" || extension == "MAT" || extension == "TXT" || extension == "CSV";
}

}  // namespace pixtrel::cli
