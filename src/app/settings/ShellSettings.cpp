/*
 * Maps the main window's TShellSettings to and from named values in a TProgramSetup. Reading
 * checks each value's type, range or form, and a rejected or missing value leaves the struct's
 * default or the given fallback, so a damaged settings file resets only single values. Writing
 * stores every field, except that an unset window state and an empty scanner source leave the
 * stored values untouched.
 */
#include "app/settings/ShellSettings.h"

#include <cmath>

#include "app/settings/ProgramSetup.h"
#include "app/settings/ScannerSettings.h"

namespace pixtrel {

namespace {
// Stored paths are absolute and hold no control characters.
bool IsPlausiblePath(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  for (char c : path)
    if (static_cast<unsigned char>(c) < 32) return false;
  return true;
}

std::string ReadPath(const TProgramSetup& setup, const char* name, const std::string& fallback) {
  std::string value;
  // A relative value such as "images/x", or one of another type, falls back as if missing.
  return setup.ReadString(name, value) && IsPlausiblePath(value) ? value : fallback;
}

int32_t ReadIntegerIn(const TProgramSetup& setup, const char* name, int32_t low, int32_t high, int32_t fallback) {
  int32_t value = 0;
  // Example: RedEyeThreshold stored as 300 lies outside 0..255, so the fallback 24 is used.
  return setup.ReadInteger(name, value) && value >= low && value <= high ? value : fallback;
}

// Extensions are short runs of letters and digits.
bool IsPlausibleExtension(const std::string& text) {
  // An empty text passes the check.
  if (text.size() > 16) return false;
  for (char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}
}  // namespace

TShellSettings ReadShellSettings(const TProgramSetup& setup, const std::string& defaultImagePath,
                                 const std::string& programFolder) {
  TShellSettings settings;
  double gamma = 0;
  // A gamma outside 0.01..100, or one not stored as a float, keeps the default 2.2.
  if (setup.ReadFloat("ImageGamma", gamma) && gamma >= 0.01 && gamma <= 100) settings.image_gamma = gamma;
  settings.red_eye_threshold = ReadIntegerIn(setup, "RedEyeThreshold", 0, 255, 24);
  settings.fast_image_zoom = setup.ReadBoolDef("FastImageZoom", true);
  settings.image_path = ReadPath(setup, "ImagePath", defaultImagePath);
  const std::string format = setup.ReadStringDef("DefaultImageFormat", "");
  if (IsPlausibleExtension(format)) settings.default_image_format = format;
  // The fallback -1 lies outside 0..2, so it marks a missing or bad value and window_state stays
  // empty.
  const int32_t state = ReadIntegerIn(setup, "WindowState", 0, 2, -1);
  if (state >= 0) settings.window_state = state;
  settings.child_maximized = setup.ReadBoolDef("ChildMaximized", false);
  settings.color_map_path = ReadPath(setup, "ColorMapPath", programFolder);
  settings.filter_path = ReadPath(setup, "FilterPath", programFolder);
  settings.palette_path = ReadPath(setup, "PalettePath", programFolder);
  settings.recent_files.LoadFromSetting(setup.ReadStringDef("RecentFileList", ""));
  settings.twain_source = ReadScannerName(setup, "TWAINSource");
  return settings;
}

void WriteShellSettings(TProgramSetup& setup, const TShellSettings& settings) {
  setup.WriteString("RecentFileList", settings.recent_files.SettingText());
  setup.WriteFloat("ImageGamma", settings.image_gamma);
  setup.WriteInteger("RedEyeThreshold", settings.red_eye_threshold);
  setup.WriteBool("FastImageZoom", settings.fast_image_zoom);
  setup.WriteString("ImagePath", settings.image_path);
  setup.WriteString("ColorMapPath", settings.color_map_path);
  setup.WriteString("FilterPath", settings.filter_path);
  setup.WriteString("PalettePath", settings.palette_path);
  // Skipping the write keeps whatever window state was stored before.
  if (settings.window_state) setup.WriteInteger("WindowState", *settings.window_state);
  setup.WriteBool("ChildMaximized", settings.child_maximized);
  setup.WriteString("DefaultImageFormat", settings.default_image_format);
  // An empty source does not overwrite a previously stored choice.
  if (!settings.twain_source.empty()) setup.WriteString("TWAINSource", settings.twain_source);
}

}  // namespace pixtrel
