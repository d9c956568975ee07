/*
 * Builds the shared-mime-info XML for the own types only, with one mime-type element per type
 * holding a comment and a "*.<ext>" glob.
 */
#include "app/desktop/MimePackage.h"

#include "app/desktop/DesktopEntryText.h"

namespace pixtrel {

std::string OwnMimeType(const std::string& extension) { return "application/x-pixtrel-" + extension; }

std::string MimePackageXml(const std::vector<TFileType>& types) {
  std::string body;
  for (const TFileType& type : types) {
    if (!type.ownType || SafeExtension(type.extension).empty()) continue;
    body += "  <mime-type type=\"" + EscapeXml(type.mimeType) + "\">\n";
    // Without a description the comment is the extension plus " file", e.g. "webp file".
    const std::string comment = type.description.empty() ? type.extension + " file" : type.description;
    body += "    <comment>" + EscapeXml(comment) + "</comment>\n";
    body += "    <glob pattern=\"*." + SafeExtension(type.extension) + "\"/>\n";
    body += "  </mime-type>\n";
  }
  // With no own types, "" tells the caller that there is no package to write.
  if (body.empty()) return {};
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n" +
         body + "</mime-info>\n";
}

}  // namespace pixtrel
