#pragma once
// Our shared-mime-info package: the MIME types of extensions the system does not know.
#include <string>
#include <vector>

#include "app/desktop/FileTypes.h"

namespace pixtrel {

// The package's XML for the own types among types (a glob "*.<ext>" each, the description as
// comment); "" when there are none.
std::string MimePackageXml(const std::vector<TFileType>& types);

}  // namespace pixtrel
