#pragma once
// Which extensions an open-dialog filter text names ("Description (*.tif;*.tiff)|*.tif;*.tiff").
#include <string>

namespace pixtrel {

// True when "*." + ext (ext upper-case) stands in filter (any case) as a whole extension: the
// pattern for TIF does not count inside the one for TIFF. False for an empty ext.
bool FilterNamesExtension(const std::string& filter, const std::string& ext);

}  // namespace pixtrel
