#pragma once
// Loading and saving image and map files for the commands of pixtrel-cli. A failure is raised
// again as an Exception whose message starts with the file's name, says what is wrong where the
// bare message would not (a folder, a FIFO, an empty file, a name without an extension, content
// of another format than the name says), and keeps the library's own description as the detail.
// An input is opened once, and only a regular file is read.
#include <string>

#include "image/LinearBitmap.h"
#include "image/LoadSaveOptions.h"

namespace pixtrel {
class TBaseFloatMap;
}

namespace pixtrel::cli {

// Loads with the given options (nothing is asked: every question takes its default answer);
// returns what the load found.
TLoadFindings LoadImageFile(const std::string& path, TLinearBitmap& bitmap, const TLoadOptions& options = {});
void SaveImageFile(const std::string& path, const TLinearBitmap& bitmap, const TSaveOptions& options = {});

// Map and matrix files (MAP, MAT, TXT, CSV), in the format the extension selects.
void LoadMapFile(const std::string& path, TBaseFloatMap& map);
void SaveMapFile(const std::string& path, TBaseFloatMap& map);

// Map files by their extension (MAP, MAT, TXT, CSV); a name without one is an image file here.
bool IsMapFileName(const std::string& fileName);

}  // namespace pixtrel::cli
