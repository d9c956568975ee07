#pragma once
// TImageDLLLoader: the one loader through which every image-format plug-in library is reached.
// It is registered first in the loader registry; LoadPlugins fills its table at start-up, after
// which it claims the extensions the libraries' filters name. Libraries stay loaded for the life
// of the process.
//
// The options text a library receives travels with each call (TPluginFormatOptions in the load
// or save options) and what the library leaves in it comes back in the findings
// (TPluginFormatFindings), so loads on two threads share nothing.
#include <memory>
#include <string>
#include <vector>

#include "image/BitmapLoader.h"
#include "pixtrel/plugin.h"
#include "plugins/PluginLibrary.h"
#include "plugins/PluginNotify.h"

namespace pixtrel {

// The text handed to a library in TImageContainer.Options.
struct TPluginFormatOptions {
  std::string Text;
};

// What the library left in Options after a load.
struct TPluginFormatFindings {
  std::string Options;
};

// One loaded format library.
struct TImageDLLInfo {
  std::unique_ptr<TPluginLibrary> Library;
  std::string LoadFilter;
  std::string SaveFilter;
  TLibLoadImage LibLoadImage = nullptr;
  TLibSaveImage LibSaveImage = nullptr;
  TLibFreeImage LibFreeImage = nullptr;
  TLibLoadImageInto LibLoadImageInto = nullptr;  // optional: decodes into the host's bitmap
};

class TImageDLLLoader : public TBitmapLoader {
public:
  // Loads every "*.so" of folder (sorted by name); true when at least one library was added.
  // A library is refused, with Notify telling why, when it or its folder may be changed by
  // another user, when it does not load, exports neither LibLoadImage nor LibSaveImage, lacks
  // LibFreeImage or has another interface version. Call on the main thread before any load.
  bool LoadPlugins(const std::string& folder, const TPluginNotify& notify);

  // A library claims an extension its filter names as a whole ("*.tif" does not claim "TI").
  bool CanLoad(const std::string& ext) const override;
  bool CanSave(const std::string& ext) const override;
  std::string GetLoadFilter() const override;
  std::string GetSaveFilter() const override;
  TLoadFindings LoadFromFile(const std::string& fileName, const std::string& ext, TLinearBitmap& bitmap,
                             const TLoadOptions& options) override;
  void SaveToFile(const std::string& fileName, const std::string& ext, const TLinearBitmap& bitmap,
                  const TSaveOptions& options) override;

  int LibraryCount() const { return static_cast<int>(libraries_.size()); }

private:
  std::vector<TImageDLLInfo> libraries_;

  static TImageDLLInfo OpenLibrary(const std::string& path);
  const TImageDLLInfo* LoadingLibraryFor(const std::string& ext) const;
  const TImageDLLInfo* SavingLibraryFor(const std::string& ext) const;
};

// The process-wide object, registered first by RegisterStandardLoaders.
TImageDLLLoader& ImageDLLLoader();

}  // namespace pixtrel
