/*
 * Tests the assignment protocol of TAssignObject. A destination's Assign asks the source's
 * AssignTo to write into it, and bitmap to bitmap goes on to the destination's own Assign. Any
 * pair that neither side handles raises "Cannot assign <source> to <destination>". TStranger
 * overrides nothing, and TSolidSource handles only TLinearBitmap destinations and counts its
 * calls.
 */
#include "base/AssignObject.h"

#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "image/LinearBitmap.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

using testing::MessageOf;

// Knows nothing: everything goes to the base operations.
class TStranger : public TAssignObject {
public:
  const char* ClassName() const noexcept override { return "TStranger"; }
};

// Knows how to write itself into a bitmap (an AssignTo-only class).
class TSolidSource : public TAssignObject {
public:
  // AssignTo is const, so the counter is raised through a const_cast.
  int assign_to_calls = 0;
  const char* ClassName() const noexcept override { return "TSolidSource"; }
  void AssignTo(TAssignObject& dest) const override {
    ++const_cast<TSolidSource*>(this)->assign_to_calls;
    if (auto* bitmap = dynamic_cast<TLinearBitmap*>(&dest)) {
      bitmap->Allocate(2, 1, TPixelFormat::Bgr24);
      bitmap->FillColor(MakeColor(5, 6, 7));
      return;
    }
    // Destinations other than bitmaps go to the base operation, which raises the "Cannot assign"
    // message.
    TAssignObject::AssignTo(dest);
  }
};

// Whichever side starts, the message names the source first and the destination second.
TEST(AssignObject, UnhandledPairsRaiseOnceWithBothNames) {
  TStranger stranger;
  TLinearBitmap bitmap;
  EXPECT_EQ(MessageOf([&] { bitmap.Assign(stranger); }), "Cannot assign TStranger to TLinearBitmap");
  EXPECT_EQ(MessageOf([&] { stranger.Assign(bitmap); }), "Cannot assign TLinearBitmap to TStranger");
  EXPECT_EQ(MessageOf([&] { bitmap.AssignTo(stranger); }), "Cannot assign TLinearBitmap to TStranger");
  EXPECT_EQ(MessageOf([&] { stranger.AssignTo(bitmap); }), "Cannot assign TStranger to TLinearBitmap");
  TStranger other;
  EXPECT_EQ(MessageOf([&] { stranger.Assign(other); }), "Cannot assign TStranger to TStranger");
}

TEST(AssignObject, AssignAsksTheSourceOnce) {
  TSolidSource source;
  // A count of 1 shows that Assign asks the source exactly once.
  TLinearBitmap bitmap(source);  // constructing from a source assigns it
  EXPECT_EQ(source.assign_to_calls, 1);
  EXPECT_EQ(bitmap.GetPixelColor(1, 0), MakeColor(5, 6, 7));
  TStranger stranger;
  EXPECT_EQ(MessageOf([&] { stranger.Assign(source); }), "Cannot assign TSolidSource to TStranger");
  // Bitmap to bitmap through AssignTo lands in the destination's Assign.
  TLinearBitmap copy;
  bitmap.AssignTo(copy);
  EXPECT_EQ(copy.GetPixelColor(0, 0), MakeColor(5, 6, 7));
}

}  // namespace
}  // namespace pixtrel
