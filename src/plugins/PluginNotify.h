#pragma once
// How plug-in loading reports each library: called with the path and an empty message before a
// library is loaded, and with the path and the reason when it is refused.
#include <functional>
#include <string>

namespace pixtrel {

using TPluginNotify = std::function<void(const std::string& path, const std::string& message)>;

}  // namespace pixtrel
