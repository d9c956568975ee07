#pragma once
// The body of the fuzz targets of the project's format plug-ins: the plug-in of this build is
// loaded through the plug-in host once, then every input goes through the host's loader (and so
// through the library's reader and the host's container checks).
#include <cstdlib>
#include <string>

#include "LoaderFuzz.h"
#include "plugins/ImageDLLLoader.h"

namespace pixtrel::fuzz {

inline void LoadBuiltPlugins() {
  LowerLoadLimits();
  ImageDLLLoader().LoadPlugins(PIXTREL_PLUGIN_DIR, [](const std::string& path, const std::string& message) {
    if (message.empty()) return;
    fprintf(stderr, "%s refused: %s\n", path.c_str(), message.c_str());
    std::abort();
  });
}

}  // namespace pixtrel::fuzz
