#pragma once
// Command cases checked against stored references: each runs "pixtrel-cli apply OPERATION... INPUT
// OUTPUT" and compares OUTPUT with an image computed by another tool
// (tests/data/cli/commands/make_references.py and the scripts of the other fixture folders).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ApplyOnRose.h"
#include "image/LinearBitmap.h"
#include "support/FixtureImages.h"

namespace pixtrel::testing {

// Inputs and references below tests/data.
inline const std::string kCommandColor = "cli/commands/colour.png";
inline const std::string kCommandGray = "cli/commands/grey.png";
inline std::string CommandReference(const std::string& name) { return "cli/commands/" + name; }

// One command, its input and expected result (paths below tests/data), and how far a byte may
// stray: 0 unless the reference computes in another precision or order than the program.
struct TReferenceCase {
  std::vector<std::string> operation;
  std::string input, expected;
  int32_t tolerance = 0;
};

inline std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

inline void ExpectReferenceResults(const std::vector<TReferenceCase>& cases) {
  for (const TReferenceCase& c : cases) {
    SCOPED_TRACE(Joined(c.operation) + " on " + c.input);
    const TLinearBitmap actual = ApplyThroughCli(c.operation, kFixtureFolder + c.input);
    EXPECT_TRUE(SamplesWithin(actual, LoadFixtureImage(c.expected), c.tolerance)) << c.expected;
  }
}

}  // namespace pixtrel::testing
