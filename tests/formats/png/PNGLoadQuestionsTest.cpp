#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/png/PNGLoadQuestions.h"

using namespace pixtrel;

namespace {

class TRecordingQuestions : public TPNGLoadQuestions {
public:
  bool answer = true;
  std::vector<std::string> asked, actions;
  bool Confirm(const std::string& text) override {
    asked.push_back(text);
    return answer;
  }
  std::optional<TColor> ChooseBackground() override { return MakeColor(0, 0, 0); }
  void CorrectGamma(TLinearBitmap&, double exponent) override {
    actions.push_back("gamma " + std::to_string(exponent));
  }
  void OpenAsDocument(TLinearBitmap alpha, const std::string& title) override {
    actions.push_back("open " + title + " " + std::to_string(alpha.Width()));
  }
};

TLinearBitmap Alpha(bool uniform) {
  TLinearBitmap alpha(2, 1, TPixelFormat::Indexed8);
  alpha.Row(0)[0] = 255;
  alpha.Row(0)[1] = uniform ? 255 : 0;
  return alpha;
}

}  // namespace

TEST(PNGLoadQuestions, AsksOnlyWhatTheFileCallsFor) {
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
      {0, 2, true, {"Слияние альфа-канал с фото?"}, {}},
      {0, 2, false, {"Слияние альфа-канал с фото?"}, {"open photo.png Alpha channel 2"}},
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
    EXPECT_FALSE(found.AlphaBitmap) << "the alpha channel is given up";
    if (c.alpha == 2 && c.answer) {
      EXPECT_EQ(image.Row(0)[3], 0) << "merged over black where alpha is 0";
    }
  }
  TPNGLoadFindings found;
  found.AlphaBitmap = std::make_unique<TLinearBitmap>(Alpha(false));
  TLinearBitmap image(2, 1, TPixelFormat::Bgr24);
  FinishPNGLoad(found, image, "x.png", 2.2, nullptr);
  EXPECT_FALSE(found.AlphaBitmap) << "without a shell nothing is asked and alpha is dropped";
}
