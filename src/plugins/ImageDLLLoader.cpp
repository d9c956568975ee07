/*
 * Manages image plug-in libraries. LoadPlugins opens each library of a folder while the
 * floating-point environment is guarded. OpenLibrary resolves a library's exported functions and
 * filter texts into a TImageDLLInfo kept in libraries_. Lookups return the first library whose
 * load or save filter names the extension. LoadFromFile uses the allocator-based entry when
 * present, otherwise the copying one, then converts the colour space named by the returned
 * options. SaveToFile writes through a temporary file. One function-local static loader also
 * serves as the plug-in format loader.
 */
#include "plugins/ImageDLLLoader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/Exceptions.h"
#include "base/SafeReplace.h"
#include "formats/PluginFormatLoader.h"
#include "image/WriterFormat.h"
#include "plugins/FilterPatterns.h"
#include "plugins/FloatingPointEnvironment.h"
#include "plugins/HostPixelAllocation.h"
#include "plugins/ImageContainer.h"
#include "plugins/PluginError.h"
#include "plugins/PluginText.h"
#include "processing/color/ColorMatrix.h"
#include "processing/color/Lab.h"
#include "processing/color/TransformPixels.h"

namespace pixtrel {

namespace {

// Joins filters with "|", putting one between two only when the first does not end with it.
void AppendFilter(std::string& joined, const std::string& filter) {
  // An empty filter is skipped, so no doubled separators appear.
  if (filter.empty()) return;
  // "A" then "B" gives "A|B", and "A|" then "B" also gives "A|B".
  if (!joined.empty() && joined.back() != '|') joined += '|';
  joined += filter;
}

using TExtensionBuffer = std::array<char, PIXTREL_EXTENSION_BUFFER_SIZE>;

TExtensionBuffer ExtensionBuffer(const std::string& ext) {
  TExtensionBuffer buffer{};
  // At most size - 1 bytes are copied into a zero-initialised buffer, so the text always ends with
  // a zero. A longer extension is cut short.
  std::memcpy(buffer.data(), ext.data(), std::min(ext.size(), buffer.size() - 1));
  return buffer;
}

// The options text as a writable zero-terminated buffer the library may read (and, on loading,
// replace by pointing Options elsewhere).
std::vector<char> OptionsBuffer(const std::string& text) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  return buffer;
}

// Gives a loaded container back to its library on every path.
class TLoadedContainer {
public:
  // The guard holds the container by reference, so the library frees whatever the container holds
  // when the guard ends.
  TLoadedContainer(TLibFreeImage freeImage, TImageContainer& container)
      : freeImage_(freeImage), container_(container) {}
  // This runs on normal exit and on an exception alike. The guard is only built after LibLoadImage
  // returned, so a load that raises before it is never given back.
  ~TLoadedContainer() { freeImage_(&container_); }
  TLoadedContainer(const TLoadedContainer&) = delete;
  TLoadedContainer& operator=(const TLoadedContainer&) = delete;

private:
  TLibFreeImage freeImage_;
  TImageContainer& container_;
};

// A library that decodes to another colour space says so in Options.
void ConvertToRGB(const std::string& colorSpace, TLinearBitmap& bitmap) {
  // Only Bgr24 images are converted; indexed and grey images are left as they are.
  if (bitmap.PixelFormat() != TPixelFormat::Bgr24) return;
  // The whole leftover options text is compared exactly, and any other text leaves the pixels
  // unchanged.
  if (colorSpace == "YCbCr")
    TransformPixels(bitmap, InverseYCbCrFullMatrix());
  else if (colorSpace == "Lab")
    TransformPixelsWithFunction(bitmap, LabToRGB);
}

}  // namespace

TImageDLLInfo TImageDLLLoader::OpenLibrary(const std::string& path) {
  TImageDLLInfo info;
  // The info owns the library, so the resolved function pointers live exactly as long as this
  // entry in libraries_.
  info.Library = std::make_unique<TPluginLibrary>(path);
  const TPluginLibrary& library = *info.Library;
  // The interface version is checked before any function is looked up.
  library.RequireInterfaceVersion();
  info.LibLoadImage = library.Function<TLibLoadImage>("LibLoadImage");
  info.LibSaveImage = library.Function<TLibSaveImage>("LibSaveImage");
  info.LibFreeImage = library.Function<TLibFreeImage>("LibFreeImage");
  // LibLoadImageInto is only looked up when LibLoadImage exists, so the allocator path always has
  // the copying entry beside it.
  if (info.LibLoadImage != nullptr) info.LibLoadImageInto = library.Function<TLibLoadImageInto>("LibLoadImageInto");
  if (info.LibLoadImage == nullptr && info.LibSaveImage == nullptr)
    throw EOSError("The library exports neither LibLoadImage nor LibSaveImage");
  // LibFreeImage is required even for save-only libraries.
  if (info.LibFreeImage == nullptr) throw EOSError("The library does not export LibFreeImage");
  // Filters are optional. A missing filter stays empty, and FilterNamesExtension never matches an
  // empty filter, so the library then serves no extension.
  if (const auto loadFilter = library.Function<TLibGetFilter>("LibGetLoadFilter"))
    info.LoadFilter = PluginText(loadFilter());
  if (const auto saveFilter = library.Function<TLibGetFilter>("LibGetSaveFilter"))
    info.SaveFilter = PluginText(saveFilter());
  return info;
}

bool TImageDLLLoader::LoadPlugins(const std::string& folder, const TPluginNotify& notify) {
  // The guard restores the thread's floating-point settings after all libraries are opened, also
  // when opening one throws.
  const TFloatingPointEnvironmentGuard keepArithmeticSettings;
  return LoadLibrariesOf(folder, notify, [this](const std::string& path) { libraries_.push_back(OpenLibrary(path)); }) >
         0;
}

bool TImageDLLLoader::CanLoad(const std::string& ext) const { return LoadingLibraryFor(ext) != nullptr; }

bool TImageDLLLoader::CanSave(const std::string& ext) const { return SavingLibraryFor(ext) != nullptr; }

std::string TImageDLLLoader::GetLoadFilter() const {
  std::string joined;
  for (const TImageDLLInfo& library : libraries_)
    if (library.LibLoadImage != nullptr) AppendFilter(joined, library.LoadFilter);
  return joined;
}

std::string TImageDLLLoader::GetSaveFilter() const {
  std::string joined;
  for (const TImageDLLInfo& library : libraries_)
    if (library.LibSaveImage != nullptr) AppendFilter(joined, library.SaveFilter);
  return joined;
}

// When several libraries name the same extension, the one opened first wins.
const TImageDLLInfo* TImageDLLLoader::LoadingLibraryFor(const std::string& ext) const {
  for (const TImageDLLInfo& library : libraries_)
    if (library.LibLoadImage != nullptr && FilterNamesExtension(library.LoadFilter, ext)) return &library;
  return nullptr;
}

const TImageDLLInfo* TImageDLLLoader::SavingLibraryFor(const std::string& ext) const {
  for (const TImageDLLInfo& library : libraries_)
    if (library.LibSaveImage != nullptr && FilterNamesExtension(library.SaveFilter, ext)) return &library;
  return nullptr;
}

TLoadFindings TImageDLLLoader::LoadFromFile(const std::string& fileName, const std::string& ext, TLinearBitmap& bitmap,
                                            const TLoadOptions& options) {
  const TImageDLLInfo* library = LoadingLibraryFor(ext);
  if (library == nullptr) throw ELinearBitmap("Unsupported file format");
  // Options points into this buffer, which lives until the end of the function.
  std::vector<char> optionsText = OptionsBuffer(options.Get<TPluginFormatOptions>().Text);
  TImageContainer container{};
  container.Options = optionsText.data();
  TExtensionBuffer extension = ExtensionBuffer(ext);
  TLinearBitmap loaded;
  int32_t planes = 0;
  std::string leftOptions;
  if (library->LibLoadImageInto != nullptr) {
    THostPixelAllocation allocation;
    RaisePluginError(library->LibLoadImageInto(fileName.c_str(), extension.data(), &container, allocation.Allocator()),
                     "Error in bitmap data: %d");
    // Take raises when the library reported success but never allocated or altered the container
    // fields the host set.
    loaded = allocation.Take(container);
    // The allocator accepts only interleaved formats, so the plane check below never fires on this
    // path.
    planes = 1;  // one of the three interleaved formats the allocator accepts
    // Options is read after the call because the library may have repointed it.
    leftOptions = PluginText(container.Options);
  } else {
    RaisePluginError(library->LibLoadImage(fileName.c_str(), extension.data(), &container), "Error in bitmap data: %d");
    // The container is freed when this block ends, after ContainerToBitmap and PluginText have
    // copied what they need from it.
    const TLoadedContainer giveBack(library->LibFreeImage, container);
    planes = ContainerToBitmap(container, loaded);
    leftOptions = PluginText(container.Options);
  }
  // The conversion runs before the move, while the image is still local.
  ConvertToRGB(leftOptions, loaded);
  bitmap.MoveFrom(loaded);
  // Bitmap already holds the three loaded planes when this throws.
  if (planes > 3)
    throw ELinearBitmap("The image contains " + std::to_string(planes) + " color planes, only 3 were loaded");
  TLoadFindings findings;
  findings.Put(TPluginFormatFindings{leftOptions});
  return findings;
}

void TImageDLLLoader::SaveToFile(const std::string& fileName, const std::string& ext, const TLinearBitmap& bitmap,
                                 const TSaveOptions& options) {
  const TImageDLLInfo* library = SavingLibraryFor(ext);
  if (library == nullptr) throw ELinearBitmap("Unsupported file format");
  TLinearBitmap scratch;
  // Stored may refer to scratch, which is declared here so that it outlives the library call.
  const TLinearBitmap& stored = StoredFormOf(bitmap, {TPixelFormat::Indexed8, TPixelFormat::Bgr24}, scratch);
  // The container points at the pixels; libraries only read them when saving.
  TImageContainer container = BitmapToContainer(const_cast<TLinearBitmap&>(stored));
  std::vector<char> optionsText = OptionsBuffer(options.Get<TPluginFormatOptions>().Text);
  container.Options = optionsText.data();
  TExtensionBuffer extension = ExtensionBuffer(ext);
  // The library writes a temporary file beside the target, which replaces the target only when
  // the library reports success: a failed save leaves the original as it was.
  TSafeReplace replace(fileName, TSafeReplace::TNewFileMode::Usual, TSafeReplace::TTemporary::Named);
  // The library receives the temporary name, not fileName.
  RaisePluginError(library->LibSaveImage(replace.TemporaryName().c_str(), extension.data(), &container),
                   "Error writing image file: %d");
  // Commit is reached only when RaisePluginError did not throw.
  replace.Commit();
}

TImageDLLLoader& ImageDLLLoader() {
  // A function-local static is constructed on first use and shared by every caller.
  static TImageDLLLoader loader;
  return loader;
}

// The same loader is handed out through its TBitmapLoader base.
TBitmapLoader& PluginFormatLoader() { return ImageDLLLoader(); }

}  // namespace pixtrel
