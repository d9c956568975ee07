#pragma once
// TBitmapLoaders: the registry through which every file format is reached. It references its
// loaders (each format module owns its one loader object) in registration order, finds the
// first loader that claims an extension and builds the combined dialog filters.
//
// Registration order: the global registry is filled on first use by RegisterStandardLoaders
// (src/formats/StandardLoaders.cpp), which registers the built-in loaders in this fixed order —
// the order decides which loader wins an extension that two of them claim:
//   plug-in loader, JPEG, CR2, raw, PNG, ICO, HIPS, WMF, GIF, BMP, PCX.
// A new format module adds one call at its numbered place in that function; nothing else
// needs to change. Loaders added at run time (RegisterLoader) are appended after them.
#include <string>
#include <string_view>
#include <vector>

#include "image/BitmapLoader.h"

namespace pixtrel {

class TBitmapLoaders {
public:
  // Appends loader; the registry does not take ownership.
  void Add(TBitmapLoader& loader);

  // The first loader, in registration order, whose CanLoadWith (CanSave) accepts the
  // upper-cased ext; EUnsupportedFileFormat "Unsupported file format: EXT" when none does.
  // Without options (no one to answer questions) the raw loader claims nothing.
  TBitmapLoader& FindLoader(std::string_view ext, const TLoadOptions& options = {}) const;
  TBitmapLoader& FindSaver(std::string_view ext) const;

  // The open dialog's filter: "<ext list>)|<ext list>|desc|pattern|desc|pattern|...|", the
  // pairs sorted by description (case-insensitive), the list holding each "*.ext" once, in
  // the order of first occurrence, separated by ";". The text is meant to follow a
  // description and an opening parenthesis.
  std::string GetLoadFilter() const;
  // The save dialog's whole filter: the sorted pairs, separated by "|".
  std::string GetSaveFilter() const;

  int Count() const { return static_cast<int>(items_.size()); }
  TBitmapLoader& Item(int index) const { return *items_.at(static_cast<size_t>(index)); }

private:
  std::vector<TBitmapLoader*> items_;
};

// The process-wide registry. The first call registers the built-in loaders and connects
// TLinearBitmap::LoadFromFile and its siblings to the registry, so programs (and tests that
// load files through a bitmap) call it once at start-up.
TBitmapLoaders& BitmapLoaders();

// Appends loader to the global registry.
void RegisterLoader(TBitmapLoader& loader);

// Loads fileName into bitmap with the global registry's loader for its extension and options;
// returns what the load found. As TLinearBitmap::LoadFromFile, the loader is found before bitmap
// is released, so an extension no loader claims leaves the image intact.
TLoadFindings LoadBitmapFile(TLinearBitmap& bitmap, const std::string& fileName, const TLoadOptions& options);
// Saves bitmap as fileName with the global registry's saver for its extension and options.
void SaveBitmapFile(const TLinearBitmap& bitmap, const std::string& fileName, const TSaveOptions& options);

// Registers the built-in loaders into registry in their fixed order. Defined with the format
// modules (src/formats/StandardLoaders.cpp).
void RegisterStandardLoaders(TBitmapLoaders& registry);

}  // namespace pixtrel
