#pragma once
// Text rules of freedesktop.org desktop entries and file-type names: escaping of values, quoting
// of Exec arguments, and the extensions we accept from filter texts.
#include <string>
#include <string_view>

namespace pixtrel {

// A string value as a desktop entry holds it: "\" doubled, line breaks, tabs and returns as
// "\n", "\t", "\r". Control characters other than these are dropped.
std::string EscapeDesktopValue(std::string_view value);

// One Exec argument, quoted when it needs to be: inside double quotes "\"", "`", "$" and "\"
// get a backslash; "%" becomes "%%" in any case, so the launcher never expands it as a field
// code. (The whole Exec value is escaped by EscapeDesktopValue afterwards.)
std::string QuoteExecArgument(std::string_view argument);

// The Exec value that starts program with the chosen files, ready for the file.
std::string ExecValue(std::string_view program);

// Extensions come from translatable filter texts and from plug-ins: only [A-Za-z0-9_]+ is
// accepted. Returns the extension in lower case, or "" when it is refused.
std::string SafeExtension(std::string_view extension);

// Text for XML character data and attribute values ("&", "<", ">", "\"", "'" escaped; control
// characters but tab and line break dropped).
std::string EscapeXml(std::string_view text);

}  // namespace pixtrel
