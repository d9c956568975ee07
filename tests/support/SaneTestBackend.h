#pragma once
// Whether the tests that drive the real scanner library with its "test" device can run here.
#include <filesystem>
#include <string>

#include "support/BuildKind.h"

namespace pixtrel::testing {

inline bool SaneTestBackendInstalled() {
  for (const char* folder : {"/usr/lib/x86_64-linux-gnu/sane", "/usr/lib/sane", "/usr/local/lib/sane",
                             "/usr/lib64/sane", "/usr/lib/aarch64-linux-gnu/sane"})
    if (std::filesystem::exists(std::string(folder) + "/libsane-test.so.1")) return true;
  return false;
}

// Why such a test must skip, or empty when it can run. The scanner library keeps what its start-up
// allocates after it is shut down, which the leak checker of the sanitizer build reports as ours:
// the release build runs these tests.
inline std::string SaneTestBackendSkipReason() {
  if (!SaneTestBackendInstalled()) return "the scanner layer's test backend (libsane-test.so.1) is not installed";
  if (kAddressSanitizer) return "the scanner library does not free its own start-up allocations";
  return {};
}

}  // namespace pixtrel::testing
