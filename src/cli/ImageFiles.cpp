#include "cli/ImageFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "base/Exceptions.h"
#include "base/FileNameExtension.h"
#include "base/FileNamingErrors.h"
#include "base/TextFormat.h"
#include "image/LoaderRegistry.h"
#include "maps/BaseFloatMap.h"
#include "maps/MapFileFormat.h"
#include "streams/BufStream.h"
#include "streams/FileStream.h"

namespace pixtrel::cli {

namespace {

bool StartsWith(const uint8_t* head, size_t size, const char* signature, size_t length) {
  return size >= length && std::memcmp(head, signature, length) == 0;
}

// The format the file's first bytes show, as its usual extension; "" when none we know.
std::string ContentFormatOf(int handle) {
  uint8_t head[44] = {};
  const ssize_t got = ::pread(handle, head, sizeof head, 0);
  const size_t size = got > 0 ? static_cast<size_t>(got) : 0;
  if (StartsWith(head, size, "\x89PNG\r\n\x1a\n", 8)) return "PNG";
  if (StartsWith(head, size, "\x8aMNG\r\n\x1a\n", 8)) return "MNG";
  if (StartsWith(head, size, "\xff\xd8\xff", 3)) return "JPG";
  if (StartsWith(head, size, "GIF87a", 6) || StartsWith(head, size, "GIF89a", 6)) return "GIF";
  if (StartsWith(head, size, "BM", 2)) return "BMP";
  if (StartsWith(head, size, "\0\0\1\0", 4)) return "ICO";
  if (StartsWith(head, size, "\0\0\2\0", 4)) return "CUR";
  if (StartsWith(head, size, "\xd7\xcd\xc6\x9a", 4)) return "WMF";  // placeable
  if (StartsWith(head, size, "\1\0\0\0", 4) && StartsWith(head + 40, size - 40, " EMF", 4)) return "EMF";
  if ((StartsWith(head, size, "\1\0\x09\0", 4) || StartsWith(head, size, "\2\0\x09\0", 4))) return "WMF";
  // Manufacturer 10, a version the format knows, run-length encoding.
  if (size >= 3 && head[0] == 0x0A && (head[1] <= 5 && head[1] != 1) && head[2] == 1) return "PCX";
  return "";
}

// Content that the loader for Extension reads as it is.
bool SameFormat(const std::string& extension, const std::string& content) {
  if (content == "JPG") return extension == "JPG" || extension == "JPEG" || extension == "JPE";
  if (content == "ICO" || content == "CUR") return extension == "ICO" || extension == "CUR";
  if (content == "WMF" || content == "EMF") return extension == "WMF" || extension == "EMF";
  return extension == content;
}

std::string ContentName(const std::string& content) { return content == "JPG" ? "JPEG" : content; }

[[noreturn]] void RaiseAbout(const std::string& path, const std::string& message, const std::string& detail = {}) {
  throw Exception(path + ": " + message, detail);
}

// What a file of this type is, for the message that refuses it.
const char* FileTypeName(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

[[noreturn]] void RaiseNotAFile(const std::string& path, mode_t mode) {
  RaiseAbout(path, std::string("Unsupported file format: ") + FileTypeName(mode) + ", not a file");
}

// The input file, opened once for everything read from it. Without waiting for a writer (a FIFO
// would block the open), and only a regular file is taken: a FIFO, device or socket might never
// end, and cannot be read twice.
std::unique_ptr<TFileStream> OpenInputFile(const std::string& path) {
  int handle;
  do handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  while (handle < 0 && errno == EINTR);
  struct stat info {};
  if (handle < 0) {
    const int error = errno;
    // A socket cannot be opened at all: say what it is rather than the system's bare reason.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) RaiseNotAFile(path, info.st_mode);
    throw EInOutError(FormatText("Error opening \"%s\" - %s", {path, SystemErrorMessage(error)}));
  }
  if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(handle);
    RaiseNotAFile(path, info.st_mode);
  }
  ::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK);
  auto stream = std::make_unique<TFileStream>(handle);
  if (info.st_size == 0) RaiseAbout(path, "The file is empty");
  return stream;
}

void RequireExtension(const std::string& path) {
  if (UpperCaseExtension(path).empty())
    RaiseAbout(path, "Unsupported file format: the name has no extension to choose the format by");
}

}  // namespace

TLoadFindings LoadImageFile(const std::string& path, TLinearBitmap& bitmap, const TLoadOptions& options) {
  RequireExtension(path);
  const std::unique_ptr<TFileStream> file = OpenInputFile(path);
  TLoadFindings found;
  NamingFileInErrors(path, [&] {
    try {
      const std::string extension = UpperCaseExtension(path);
      TBitmapLoader& loader = BitmapLoaders().FindLoader(extension, {});
      bitmap.Release();
      found = loader.LoadFromStream(*file, extension, bitmap, options);
    } catch (const Exception& e) {
      // Loading adds what the content is when it is not what the name says.
      const std::string content = ContentFormatOf(file->Handle());
      if (!content.empty() && !SameFormat(UpperCaseExtension(path), content))
        RaiseAbout(path, e.Message() + " (the file holds " + ContentName(content) + " data)", e.Detail());
      throw;
    }
  });
  return found;
}

void SaveImageFile(const std::string& path, const TLinearBitmap& bitmap, const TSaveOptions& options) {
  RequireExtension(path);
  NamingFileInErrors(path, [&] { SaveBitmapFile(bitmap, path, options); });
}

void LoadMapFile(const std::string& path, TBaseFloatMap& map) {
  const std::unique_ptr<TFileStream> file = OpenInputFile(path);
  NamingFileInErrors(path, [&] {
    map.SetFileFormat(MapFormatForLoading(path));
    TBufferedStream buffered(65536, 0, *file);
    map.LoadFromStream(buffered);
  });
}

void SaveMapFile(const std::string& path, TBaseFloatMap& map) {
  NamingFileInErrors(path, [&] { map.SaveToFile(path); });
}

bool IsMapFileName(const std::string& fileName) {
  const std::string extension = UpperCaseExtension(fileName);
  return extension == "MAP" || extension == "MAT" || extension == "TXT" || extension == "CSV";
}

}  // namespace pixtrel::cli
