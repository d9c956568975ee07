#pragma once
// A file type Pixtrel offers to open, as the desktop knows it.
#include <string>

namespace pixtrel {

struct TFileType {
  std::string extension;    // lower case, without the dot (see SafeExtension)
  std::string mimeType;     // e.g. "image/png", or one of our own for unknown extensions
  std::string description;  // the comment of our own MIME type; may be empty
  bool ownType = false;     // the system does not know the extension: our MIME package defines it
};

// Our own MIME type for an extension the system does not know: "application/x-pixtrel-<ext>".
std::string OwnMimeType(const std::string& extension);

}  // namespace pixtrel
