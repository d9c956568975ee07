// Colour parameters written as people write them, on the command line and in "pixtrel-cli ops".
// Expected values: the CSS Color Module table and X11's rgb.txt.
#include <gtest/gtest.h>

#include <string>

#include "app/operations/catalogue/ColorText.h"
#include "cli/RunCli.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::RunCli;
using testing::TRun;

int32_t Bgr(int r, int g, int b) { return r | (g << 8) | (b << 16); }

TEST(ColorText, ReadsEveryFormAndRefusesTheRest) {
  const struct {
    const char* text;
    std::optional<int32_t> bgr;
  } cases[] = {
      {"#FF8000", Bgr(255, 128, 0)},
      {"#ff8000", Bgr(255, 128, 0)},
      {"#F80", Bgr(255, 136, 0)},
      {"#000", Bgr(0, 0, 0)},
      {"255,128,0", Bgr(255, 128, 0)},
      {"12, 34 ,56", Bgr(12, 34, 56)},
      {"magenta", Bgr(255, 0, 255)},
      {"RebeccaPurple", Bgr(102, 51, 153)},
      {"cornflowerblue", Bgr(100, 149, 237)},
      // CSS and X11 disagree on gray, green, maroon and purple: the CSS value wins.
      {"gray", Bgr(128, 128, 128)},
      {"grey", Bgr(128, 128, 128)},
      {"green", Bgr(0, 128, 0)},
      {"purple", Bgr(128, 0, 128)},
      // X11 names beyond CSS, with blanks and any case.
      {"navajo white", Bgr(255, 222, 173)},
      {"LightGoldenrod", Bgr(238, 221, 130)},
      {"DarkSlateGray4", Bgr(82, 139, 139)},
      {"grey50", Bgr(127, 127, 127)},
      {"#FF800", std::nullopt},
      {"#GG8000", std::nullopt},
      {"#", std::nullopt},
      {"#+F8", std::nullopt},
      {"256,0,0", std::nullopt},
      {"1,2", std::nullopt},
      {"1,2,3,4", std::nullopt},
      {"-1,2,3", std::nullopt},
      {"notacolour", std::nullopt},
      {"red!", std::nullopt},
      {"16711935", std::nullopt},  // a number is the parameter's own business
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseColorText(c.text), c.bgr) << c.text;
}

TEST(ColorText, HexTextIsRedGreenBlue) {
  EXPECT_EQ(ColorHexText(Bgr(255, 128, 0)), "#FF8000");
  EXPECT_EQ(ColorHexText(Bgr(1, 2, 171)), "#0102AB");
  EXPECT_EQ(ColorHexText(0), "#000000");
}

TEST(ColorParameters, EveryFormGivesWhatTheIntegerGives) {
  testing::TempDir dir;
  const std::string in = std::string(PIXTREL_TEST_DATA) + "/cli/snapshot/colour.png";
  // A larger canvas, its new border in the background colour.
  const auto canvas = [&](const std::string& color, const std::string& out) {
    const TRun run = RunCli(
        {"apply", "resize-canvas", "width=50", "height=40", "position=4", "background=" + color, in, dir.File(out)});
    EXPECT_EQ(run.exitCode, 0) << color << run.err;
    return testing::ReadFileBytes(dir.File(out));
  };
  // Orange, as the integer 0xBBGGRR = 0x0080FF.
  const std::vector<uint8_t> orange = canvas(std::to_string(0x0080FF), "integer.png");
  EXPECT_NE(canvas("#0080FF", "blue.png"), orange);
  for (const char* text : {"#FF8000", "#ff8000", "255,128,0", "255, 128, 0"})
    EXPECT_EQ(canvas(text, "text.png"), orange);
  EXPECT_EQ(canvas("Magenta", "name.png"), canvas("#F0F", "short.png"));
  // "none" (-1) stays a number.
  EXPECT_EQ(RunCli({"apply", "rotate", "background=-1", in, dir.File("none.png")}).exitCode, 0);
  const TRun wrong = RunCli({"apply", "region-fill", "color=bluish", in, dir.File("wrong.png")});
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.err.find("Invalid value for color: bluish (a colour: #RRGGBB, #RGB, R,G,B"), std::string::npos)
      << wrong.err;
}

TEST(ColorParameters, OpsShowsColoursAsHex) {
  const TRun run = RunCli({"ops"});
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find(" color=#FF00FF[#000000..#FFFFFF]"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nrotate angle=90[-1e+100..1e+100] background=-1[-1..#FFFFFF] "), std::string::npos);
  EXPECT_EQ(run.out.find("16777215"), std::string::npos);
}

}  // namespace
}  // namespace pixtrel
