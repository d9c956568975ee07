#include "app/document/CloseQuery.h"

#include <gtest/gtest.h>

#include "app/document/DocumentTestSupport.h"
#include "app/document/UndoList.h"

namespace pixtrel {
namespace {

using testing::RandomImage;

TEST(CloseQuery, WhoIsAskedAndWhatTheAnswersDo) {
  TUndoList list;
  TImageDocument document(list, RandomImage(4, 3, TPixelFormat::Bgr24, 1), "/pictures/a.png");
  TCloseQuery query;
  int asked = 0;
  std::string question;
  TCloseAnswer answer = TCloseAnswer::Cancel;
  const auto ask = [&](const std::string& text) {
    ++asked;
    question = text;
    return answer;
  };
  bool saveClears = false;
  const auto save = [&] {
    if (saveClears) document.MarkLoaded();
  };

  // A pasted image belongs to no file: asked, and Cancel keeps it.
  EXPECT_FALSE(query.MayClose(document, ask, save));
  EXPECT_EQ(question, "/pictures/a.png not saved. Save now?");
  // Yes closes only once the save left the document saved.
  answer = TCloseAnswer::Yes;
  EXPECT_FALSE(query.MayClose(document, ask, save));
  saveClears = true;
  EXPECT_TRUE(query.MayClose(document, ask, save));
  EXPECT_EQ(asked, 3);
  // Saved and unchanged: nothing to ask.
  EXPECT_TRUE(query.MayClose(document, ask, save));
  EXPECT_EQ(asked, 3);

  // No to All spares the rest of one application closing only.
  document.MarkChanged();
  answer = TCloseAnswer::NoToAll;
  EXPECT_TRUE(query.MayClose(document, ask, save));
  EXPECT_TRUE(query.MayClose(document, ask, save));
  EXPECT_EQ(asked, 5);
  query.BeginClosingAll();
  EXPECT_TRUE(query.MayClose(document, ask, save));
  EXPECT_TRUE(query.MayClose(document, ask, save));
  EXPECT_EQ(asked, 6);
  query.EndClosingAll();
  answer = TCloseAnswer::No;
  EXPECT_TRUE(query.MayClose(document, ask, save));
  EXPECT_EQ(asked, 7);
}

}  // namespace
}  // namespace pixtrel
