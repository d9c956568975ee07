#pragma once
// The scanner names the settings store keeps: the source chosen in the File menu
// ("TWAINSource", part of the shell settings) and the system default source
// ("TWAINDefaultSource", written as soon as it is chosen, as a source manager keeps it).
#include <string>

namespace pixtrel {

class TProgramSetup;

// A stored scanner name: one line of printable text of a sensible length, else empty.
std::string ReadScannerName(const TProgramSetup& setup, const std::string& key);

std::string ReadDefaultScanner(const TProgramSetup& setup);
void WriteDefaultScanner(TProgramSetup& setup, const std::string& name);

}  // namespace pixtrel
