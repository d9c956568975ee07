// pixtrel-cli combine: the files give what the numpy table of the combine modes holds, "none"
// stands for a missing image, and images that cannot be combined are refused with the dialog's
// reasons.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "cli/ApplyOnRose.h"
#include "cli/RunCli.h"
#include "image/LoaderRegistry.h"
#include "maps/ComplexMap.h"
#include "support/CombineReferences.h"
#include "support/FixtureImages.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

// SetUp saves the table's images A, B, C and X as PNG files in the test's own folder. Cases refer
// to them through Temp, and expected outputs are rebuilt from the same table by result name.
class CombineCommand : public ::testing::Test {
protected:
  void SetUp() override {
    BitmapLoaders();
    table_ = testing::ReadCombineTable();
    for (const char* name : {"A", "B", "C", "X"}) {
      const std::string path = Temp(std::string(name) + ".png");
      testing::CombineImageOf(table_.at(name)).SaveToFile(path);
    }
  }
  // A folder of this test's own: ctest runs tests as separate processes at once.
  std::string Temp(const std::string& name) const { return folder_.File(name); }

  // The written image equals the table's result named Case.
  void ExpectResult(const std::string& out, const std::string& resultName) {
    // The comparison covers Width × PixelSize bytes of each row, so any bytes past the pixels in a
    // row are ignored.
    const TLinearBitmap expected = testing::CombineImageOf(table_.at(resultName));
    const TLinearBitmap written = testing::Load(out);
    ASSERT_EQ(written.Width(), expected.Width());
    ASSERT_EQ(written.Height(), expected.Height());
    ASSERT_EQ(written.PixelSize(), expected.PixelSize());
    for (int32_t y = 0; y < expected.Height(); ++y)
      ASSERT_EQ(
          std::memcmp(written.Row(y), expected.Row(y), static_cast<size_t>(expected.Width() * expected.PixelSize())), 0)
          << resultName << " row " << y;
  }

  testing::TempDir folder_;
  std::map<std::string, testing::TCombineRecord> table_;
};

TEST_F(CombineCommand, WritesWhatTheTableHolds) {
  const struct {
    std::vector<std::string> args;  // mode, inputs and options; OUT is added
    // Result names read as mode, inputs and offset, with '-' where "none" stands for an input.
    // Without inverse=no, user-transformation yields the table's inverse result.
    const char* result;
  } cases[] = {
      {{"add-subtract", Temp("A.png"), Temp("B.png"), Temp("C.png"), "offset=-20"}, "add-subtract:ABC:-20"},
      {{"add-subtract", Temp("A.png"), Temp("B.png"), "none", "offset=10"}, "add-subtract:AB-:10"},
      {{"rgb", Temp("A.png"), Temp("B.png"), Temp("C.png")}, "rgb:ABC:0"},
      {{"user-expression", Temp("A.png"), Temp("B.png"), "expression=p1-p2*1.5+100"},
       "user-expression:AB-:0:p1-p2*1.5+100"},
      {{"user-transformation", Temp("A.png"), Temp("B.png"), Temp("C.png"),
        "matrix=" + testing::kCombineData + "T.txt"},
       "user-transformation-inverse:ABC:0"},
      {{"user-transformation", Temp("A.png"), Temp("B.png"), Temp("C.png"), "inverse=no",
        "matrix=" + testing::kCombineData + "T.txt"},
       "user-transformation:ABC:0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    std::vector<std::string> args = {"combine"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(Temp("out.png"));
    const testing::TRun run = testing::RunCli(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectResult(Temp("out.png"), c.result);
  }
}

TEST_F(CombineCommand, MakeMapWritesAComplexMap) {
  const testing::TRun run = testing::RunCli({"combine", "make-map", Temp("A.png"), Temp("B.png"), Temp("map.map")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  TComplexMap map;
  map.LoadFromFile(Temp("map.map"));
  const testing::TCombineRecord& expected = table_.at("make-map:AB-:-127");
  // The table holds all real parts first and then all imaginary parts, so element i pairs
  // values[i] with values[count + i]. With six values, count is 3.
  const size_t count = expected.values.size() / 2;
  // The product is taken in size_t, so it cannot overflow int before the comparison.
  ASSERT_EQ(static_cast<size_t>(map.Width()) * map.Height(), count);
  for (size_t i = 0; i < count; ++i) {
    ASSERT_EQ(map.Elements()[i].re, expected.values[i]);  // the offset's default for make-map: -127
    ASSERT_EQ(map.Elements()[i].im, expected.values[count + i]);
  }
}

TEST_F(CombineCommand, RefusesWithReasons) {
  const std::string gray = testing::kFixtureFolder + "expr/gray.png";
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* err;
  } cases[] = {
      {{"xor", Temp("A.png"), gray, Temp("out.png")}, 1, "Image sizes mismatch.\n"},
      {{"lab", Temp("X.png"), "none", "none", Temp("out.png")}, 1, "Pixel format mismatch.\n"},
      {{"weighted", Temp("A.png"), Temp("B.png"), Temp("out.png")}, 1, "Base image missing.\n"},
      {{"user-expression", Temp("A.png"), Temp("B.png"), "expression=p1*", Temp("out.png")},
       1,
       "Value expected (position 4)\n"},
      {{"user-transformation", Temp("A.png"), Temp("B.png"), Temp("out.png")}, 2, "needs matrix=FILE"},
      {{"blend", Temp("A.png"), Temp("B.png"), Temp("out.png")}, 2, "unknown mode \"blend\""},
      {{"xor", Temp("A.png"), Temp("B.png"), "offset=600", Temp("out.png")}, 2, "offset must lie in -512..512"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    std::vector<std::string> args = {"combine"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Deleting the output first means the check at the end proves that this case wrote nothing,
    // not only that an earlier case left nothing. A failed remove on a missing file does no harm.
    std::remove(Temp("out.png").c_str());
    const testing::TRun run = testing::RunCli(args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    // File errors (code 1) must match stderr exactly. Usage errors (code 2) need only contain the
    // reason, since the usage text follows it.
    if (c.exitCode == 1)
      EXPECT_EQ(run.err, c.err);
    else
      EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(Temp("out.png")));
  }
}

}  // namespace
}  // namespace pixtrel
