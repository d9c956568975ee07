#pragma once
// The values the main window remembers between runs, read at start and written at exit. Every
// stored value is checked on reading; one that is out of range or malformed counts as absent.
#include <cstdint>
#include <optional>
#include <string>

#include "app/shell/RecentFileList.h"

namespace pixtrel {

class TProgramSetup;

struct TShellSettings {
  double image_gamma = 2.2;
  int32_t red_eye_threshold = 24;
  bool fast_image_zoom = true;
  std::string image_path;
  std::string default_image_format;
  std::optional<int32_t> window_state;  // 0 normal, 1 minimised, 2 maximised; none: not stored
  bool child_maximized = false;
  std::string color_map_path;
  std::string filter_path;
  std::string palette_path;
  TRecentFileList recent_files;
  std::string twain_source;  // written only when not empty
};

// Reads the values; default_image_path and program_folder are the defaults of the paths.
TShellSettings ReadShellSettings(const TProgramSetup& setup, const std::string& defaultImagePath,
                                 const std::string& programFolder);
void WriteShellSettings(TProgramSetup& setup, const TShellSettings& settings);

}  // namespace pixtrel
