/*
 * Picks the file handed out when a document window is dragged: its own file when it is saved and
 * unchanged, otherwise a copy saved into a "drag" subfolder of the process temporary folder. The
 * copy's name is the cleaned base name, and it keeps its extension only when a saver accepts it,
 * falling back to ".png".
 */
#include "app/document/DragOutFile.h"

#include <sys/stat.h>

#include <cerrno>

#include "app/document/FileFormatOptions.h"
#include "app/document/ImageDocument.h"
#include "base/Exceptions.h"
#include "base/FileNameExtension.h"
#include "base/TemporaryStorage.h"
#include "image/LoaderRegistry.h"

namespace pixtrel {

namespace {

// The last path component, without control characters and without any ".." left in it.
std::string SafeBaseName(std::string_view fileName) {
  const size_t slash = fileName.find_last_of('/');
  std::string name;
  // Bytes below 0x20 and DEL are dropped; bytes from 0x80 up are kept.
  for (char c : fileName.substr(slash == std::string_view::npos ? 0 : slash + 1))
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) name += c;
  // Each pass removes one ".." and searches again from the start, so "a...b" becomes "a.b" and
  // "...." loses every dot.
  for (size_t dots = name.find(".."); dots != std::string::npos; dots = name.find("..")) name.erase(dots, 2);
  while (!name.empty() && name.front() == '.') name.erase(0, 1);  // no hidden file, no bare "."
  return name.empty() ? std::string("Image") : name;
}

std::string DragFolder() {
  const std::string folder = ProcessTemporaryFolder() + "/drag";
  // A folder that already exists is accepted; any other mkdir failure raises the OS error.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) RaiseLastOSError();
  return folder;
}

}  // namespace

std::string DragOutFileName(std::string_view fileName, const std::function<bool(const std::string&)>& canSave) {
  std::string name = SafeBaseName(fileName);
  const size_t dot = name.find_last_of('.');
  // No dot or a trailing dot: "photo" and "photo." both become "photo.png".
  if (dot == std::string::npos || dot + 1 == name.size()) {
    if (dot != std::string::npos) name.pop_back();
    return name + ".png";
  }
  // When canSave refuses the upper-case extension, "scan.xyz" becomes "scan.png".
  if (!canSave(UpperCaseExtension(name))) name = name.substr(0, dot) + ".png";
  return name;
}

std::string PrepareDragOutFile(const TImageDocument& document) {
  if (document.LoadedFromFile() && !document.IsChanged()) return document.FileName();
  const TBitmapLoaders& loaders = BitmapLoaders();
  const std::string name = DragOutFileName(document.FileName(), [&loaders](const std::string& extension) {
    try {
      // A FindSaver that raises Exception is taken as no saver for that extension.
      loaders.FindSaver(extension);
      return true;
    } catch (const Exception&) {
      return false;
    }
  });
  const std::string path = DragFolder() + "/" + name;
  SaveBitmapFile(document.Image(), path, SaverOptions().ForSave());
  ::chmod(path.c_str(), 0600);
  return path;
}

}  // namespace pixtrel
