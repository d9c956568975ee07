/*
 * Checks FinishPNGLoad, which takes what a PNG load found (gamma, alpha bitmap, palette
 * transparency) and, through a TPNGLoadQuestions shell, asks the user and acts on the answers.
 * TRecordingQuestions logs each question and each action as text, so a case can compare them with
 * expected lists. The first test drives a table of gamma, alpha and answer combinations, then a
 * null shell. The second loads a palette file with a transparency table and compares the merged
 * picture, or the split-off alpha, with stored bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/png/PNGLoadQuestions.h"
#include "streams/FileStream.h"
#include "support/Files.h"

using namespace pixtrel;

namespace {

// Answers every Confirm with the fixed answer and every ChooseBackground with background,
// recording questions in asked and gamma or open requests in actions; opened keeps the last alpha
// bitmap handed over.
class TRecordingQuestions : public TPNGLoadQuestions {
public:
  bool answer = true;
  std::vector<std::string> asked, actions;
  bool Confirm(const std::string& text) override {
    asked.push_back(text);
    return answer;
  }
  TColor background = MakeColor(0, 0, 0);
  std::optional<TColor> ChooseBackground() override { return background; }
  void CorrectGamma(TLinearBitmap&, double exponent) override {
    actions.push_back("gamma " + std::to_string(exponent));
  }
  void OpenAsDocument(TLinearBitmap alpha, const std::string& title) override {
    actions.push_back("open " + title + " " + std::to_string(alpha.Width()));
    opened = std::move(alpha);
  }
  TLinearBitmap opened;
};

std::vector<uint8_t> Pixels(const TLinearBitmap& image) { return {image.Pixels(), image.Pixels() + image.Size()}; }

// A 2×1 alpha mask: when uniform, both pixels are 255, which the table expects to pass with no
// question; otherwise the second pixel is 0.
TLinearBitmap Alpha(bool uniform) {
  TLinearBitmap alpha(2, 1, TPixelFormat::Indexed8);
  alpha.Row(0)[0] = 255;
  alpha.Row(0)[1] = uniform ? 255 : 0;
  return alpha;
}

}  // namespace

TEST(PNGLoadQuestions, AsksOnlyWhatTheFileCallsFor) {
  // Per the rows: a file gamma of 0.5 with the 2.2 passed to FinishPNGLoad logs exponent 1.1 (0.5
  // × 2.2, which std::to_string prints as 1.100000); 1/2.2 plus a small offset counts as no change
  // and asks nothing.
  struct Case {
    double gamma;
    int alpha;  // 0 none, 1 uniform, 2 varying
    bool answer;
    std::vector<std::string> asked, actions;
  } cases[] = {
      {0, 0, true, {}, {}},
      {1 / 2.2 + 0.00005, 1, true, {}, {}},
      {0.5, 0, true, {"The file contains gamma information: g=0.50\nDo monitor gamma correction?"}, {"gamma 1.100000"}},
      {0.5, 0, false, {"The file contains gamma information: g=0.50\nDo monitor gamma correction?"}, {}},
      {0, 2, true, {"Merge the alpha channel with the photo?"}, {}},
      {0, 2, false, {"Merge the alpha channel with the photo?"}, {"open photo.png Alpha channel 2"}},
  };
  for (const Case& c : cases) {
    TPNGLoadFindings found;
    found.Gamma = c.gamma;
    if (c.alpha) found.AlphaBitmap = std::make_unique<TLinearBitmap>(Alpha(c.alpha == 1));
    TLinearBitmap image(2, 1, TPixelFormat::Bgr24);
    image.Fill(200);
    TRecordingQuestions questions;
    questions.answer = c.answer;
    FinishPNGLoad(found, image, "photo.png", 2.2, &questions);
    EXPECT_EQ(questions.asked, c.asked);
    EXPECT_EQ(questions.actions, c.actions);
    // Whatever the answer, FinishPNGLoad takes the alpha bitmap out of the findings.
    EXPECT_FALSE(found.AlphaBitmap) << "the alpha channel is given up";
    if (c.alpha == 2 && c.answer) {
      // The image is all 200 and the default background is black, so the second pixel (alpha 0)
      // starts at byte 3 and must become 0.
      EXPECT_EQ(image.Row(0)[3], 0) << "merged over black where alpha is 0";
    }
  }
  TPNGLoadFindings found;
  found.AlphaBitmap = std::make_unique<TLinearBitmap>(Alpha(false));
  TLinearBitmap image(2, 1, TPixelFormat::Bgr24);
  FinishPNGLoad(found, image, "x.png", 2.2, nullptr);
  EXPECT_FALSE(found.AlphaBitmap) << "without a shell nothing is asked and alpha is dropped";
}

// A palette image with a transparency table (tRNS), written by Pillow, is asked about as an RGBA
// file is: merged over the chosen colour on Yes, its alpha opened as an image of its own on No.
// The expected pixels are Pillow's RGBA decode, merged with numpy (make_palette_alpha.py).
TEST(PNGLoadQuestions, APaletteImageWithATransparencyTableIsAskedAboutItsAlpha) {
  const std::string data = std::string(PIXTREL_TEST_DATA) + "/png/";
  const std::vector<uint8_t> merged = pixtrel::testing::ReadFileBytes(data + "palette_trns.merged");
  const std::vector<uint8_t> alpha = pixtrel::testing::ReadFileBytes(data + "palette_trns.alpha");
  for (const bool merge : {true, false}) {
    TFileStream file(data + "palette_trns.png", OpenRead);
    TLinearBitmap image;
    TPNGLoadFindings found = LoadPNG(file, {}, image);
    ASSERT_EQ(image.PixelFormat(), TPixelFormat::Indexed8);
    // A copy taken before FinishPNGLoad, to show that a No answer leaves the palette picture as
    // loaded.
    const TLinearBitmap asLoaded = image;
    TRecordingQuestions questions;
    questions.answer = merge;
    // Blue shows through transparent pixels, as in the stored merged bytes.
    questions.background = MakeColor(0, 0, 255);
    FinishPNGLoad(found, image, "palette", 2.2, &questions);
    // Exactly one question is asked, the merge question, whichever answer is given.
    EXPECT_EQ(questions.asked, std::vector<std::string>{kPNGMergeAlphaQuestion});
    if (merge) {
      ASSERT_EQ(image.PixelFormat(), TPixelFormat::Bgr24);
      EXPECT_EQ(Pixels(image), merged);
    } else {
      EXPECT_EQ(Pixels(image), Pixels(asLoaded));
      // On No, the alpha goes out as a document of its own: an Indexed8 bitmap with a grey
      // palette.
      ASSERT_EQ(questions.opened.PixelFormat(), TPixelFormat::Indexed8);
      EXPECT_EQ(Pixels(questions.opened), alpha);
      EXPECT_TRUE(questions.opened.IsGrayScale());
    }
  }
  // Without a shell nothing is asked and the picture stays as the palette shows it.
  TFileStream file(data + "palette_trns.png", OpenRead);
  TLinearBitmap image;
  TPNGLoadFindings found = LoadPNG(file, {}, image);
  const TLinearBitmap asLoaded = image;
  FinishPNGLoad(found, image, "palette", 2.2, nullptr);
  EXPECT_EQ(Pixels(image), Pixels(asLoaded));
}
