#pragma once
// Helpers for command tests that run "pixtrel-cli apply OPERATION... INPUT OUTPUT", and a fixture
// that runs it on the rose photo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "support/TempDir.h"

namespace pixtrel::testing {

inline const std::string kRose = std::string(PIXTREL_TEST_DATA) + "/colour/rose.png";

inline TLinearBitmap Load(const std::string& file) {
  BitmapLoaders();
  TLinearBitmap image;
  image.LoadFromFile(file);
  return image;
}

inline void Save(const TLinearBitmap& image, const std::string& file) {
  BitmapLoaders();  // the bitmap reaches the savers through the registry
  image.SaveToFile(file);
}

// Runs "apply OPERATION... INPUT OUTPUT".
inline TRun ApplyCommand(const std::vector<std::string>& operation, const std::string& input,
                         const std::string& output) {
  std::vector<std::string> args{"apply"};
  args.insert(args.end(), operation.begin(), operation.end());
  args.push_back(input);
  args.push_back(output);
  return RunCli(args);
}

// The result of "apply OPERATION..." on Input; an empty image, the failure reported, when the
// program fails.
inline TLinearBitmap ApplyThroughCli(const std::vector<std::string>& operation, const std::string& input) {
  TempDir dir;
  const std::string out = dir.File("out.png");
  const TRun run = ApplyCommand(operation, input, out);
  EXPECT_EQ(run.exitCode, 0) << operation[0] << ": " << run.err;
  return run.exitCode == 0 ? Load(out) : TLinearBitmap();
}

class TApplyOnRose : public ::testing::Test {
protected:
  // Runs "apply OPERATION..." on the rose photo; the result, or an empty image on failure.
  TLinearBitmap Apply(const std::vector<std::string>& operation) {
    run_ = ApplyCommand(operation, kRose, out_);
    return run_.exitCode == 0 ? Load(out_) : TLinearBitmap();
  }

  TempDir dir_;
  std::string out_ = dir_.File("out.png");
  TRun run_;
};

}  // namespace pixtrel::testing
