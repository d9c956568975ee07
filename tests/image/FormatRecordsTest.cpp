/*
 * Checks that TFormatRecords keeps at most one record per type. Find returns null for an absent
 * type and Get returns a default-built value, Put replaces an earlier record, and move-only
 * records are carried through a move.
 */
#include "image/FormatRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pixtrel {
namespace {

struct TFirst {
  int value = 1;
};
struct TSecond {
  std::string text = "default";
  std::unique_ptr<int> owned;  // records may own what they carry
};

TEST(FormatRecords, OneRecordPerTypeAbsentOnesReadAsTheirDefaults) {
  TFormatRecords records;
  EXPECT_EQ(records.Find<TFirst>(), nullptr);
  EXPECT_EQ(records.Get<TFirst>().value, 1);
  EXPECT_EQ(records.Get<TSecond>().text, "default");

  records.Put(TFirst{5});
  records.Put(TSecond{"given", std::make_unique<int>(9)});
  records.Put(TFirst{7});  // replaces the first one
  ASSERT_NE(records.Find<TFirst>(), nullptr);
  EXPECT_EQ(records.Get<TFirst>().value, 7);
  EXPECT_EQ(records.Get<TSecond>().text, "given");

  TFormatRecords moved = std::move(records);
  ASSERT_NE(moved.Find<TSecond>(), nullptr);
  EXPECT_EQ(*moved.Find<TSecond>()->owned, 9);
}

}  // namespace
}  // namespace pixtrel
