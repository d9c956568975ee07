#pragma once
// A fixture for command tests that run "pixtrel-cli apply OPERATION..." on the rose photo.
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

class TApplyOnRose : public ::testing::Test {
protected:
  // Runs "apply OPERATION..." on the rose photo; the result, or an empty image on failure.
  TLinearBitmap Apply(const std::vector<std::string>& operation) {
    std::vector<std::string> args{"apply"};
    args.insert(args.end(), operation.begin(), operation.end());
    args.push_back(kRose);
    args.push_back(out_);
    run_ = RunCli(args);
    return run_.exitCode == 0 ? Load(out_) : TLinearBitmap();
  }

  TempDir dir_;
  std::string out_ = dir_.File("out.png");
  TRun run_;
};

}  // namespace pixtrel::testing
