#include "plugins/acquire/PresetSourceHost.h"

namespace pixtrel {

bool TPresetSourceHost::ShowSourceSettings(const TTwainIdentity& /*source*/, TSourceOptions& options) {
  for (const TSetting& setting : settings_) options.Set(setting.first, setting.second);
  return true;
}

std::optional<std::string> TPresetSourceHost::ChooseSource(const std::vector<TTwainIdentity>& sources,
                                                           const std::string& current) {
  // Keeps the current choice while it is installed, else takes the first source.
  for (const TTwainIdentity& source : sources)
    if (source.ProductName == current) return current;
  if (sources.empty()) return std::nullopt;
  return sources.front().ProductName;
}

}  // namespace pixtrel
