#pragma once
// Shared pieces of the stream tests: whole-file helpers, plus the common test support.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/ErrorMessage.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace pixtrel::testing {

inline std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace pixtrel::testing
