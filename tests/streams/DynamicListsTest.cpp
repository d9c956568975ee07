// Dynamic lists: growth, deletion, the owner's pointer, the stream format and bad counts.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>

#include "base/Exceptions.h"
#include "streams/DeflateTestHelpers.h"
#include "streams/DynamicLists.h"

namespace pixtrel::test {
namespace {

// The owner pointer stays null until the first Add, which allocates room for 16 items. The 17th
// item grows the list to 32, and after every reallocation the owner's pointer equals Data().
TEST(DynamicListsTest, GrowthDeletionAndOwnerPointer) {
  int32_t* items = nullptr;
  TDynamicList list(4, &items);
  EXPECT_EQ(items, nullptr);
  list.Add();
  EXPECT_EQ(list.Capacity(), 16);
  for (int i = 1; i < 17; ++i) list.Add();
  EXPECT_EQ(list.Capacity(), 32);
  EXPECT_EQ(items, list.Data());

  double* steps = nullptr;
  TDynamicList stepped(8, &steps);
  // With SetGrowBy(10) the capacity rises in fixed steps of 10, so 30 adds pass through exactly
  // three capacities.
  stepped.SetGrowBy(10);
  std::vector<int32_t> capacities;
  for (int i = 0; i < 30; ++i) {
    stepped.Add();
    // A capacity is recorded only when it differs from the last one seen, so each growth step
    // appears once.
    if (capacities.empty() || capacities.back() != stepped.Capacity()) capacities.push_back(stepped.Capacity());
  }
  EXPECT_EQ(capacities, (std::vector<int32_t>{10, 20, 30}));

  // Shrinking the count from 17 to 3 keeps the capacity of 32.
  list.SetCount(3);
  items[0] = 10;
  items[1] = 20;
  items[2] = 30;
  // Deleting index 0 shifts the later items down by one and leaves the capacity unchanged.
  list.Delete(0);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Capacity(), 32);
  EXPECT_EQ(items[0], 20);
  EXPECT_EQ(items[1], 30);
  try {
    // An index equal to Count is already out of range, and the message carries that index.
    list.Delete(2);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (2)");
  }
  EXPECT_THROW(list.Delete(-1), EListError);

  // Setting the capacity below the count of 5 cuts the count to 2. The first items survive the
  // reallocation, and the owner pointer follows the new block.
  list.SetCount(5);
  list.SetCapacity(2);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(items, list.Data());
  EXPECT_EQ(items[0], 20);
  // Clear frees the storage and sets the owner's pointer back to null.
  list.Clear();
  EXPECT_EQ(items, nullptr);
}

TEST(DynamicListsTest, StreamFormatAndAssign) {
  uint16_t* values = nullptr;
  TDynamicList list(2, &values);
  TMemStream empty;
  // Even an empty list writes its count as four little-endian bytes.
  list.SaveToStream(empty);
  EXPECT_EQ(ReadAll(empty), (Bytes{0, 0, 0, 0}));

  list.SetCount(3);
  values[0] = 0x0102;
  values[1] = 0x0304;
  values[2] = 0x0506;
  TMemStream saved;
  list.SaveToStream(saved);
  // The stream holds the count 3 as four little-endian bytes, then each 16-bit item in
  // little-endian order.
  EXPECT_EQ(ReadAll(saved), (Bytes{3, 0, 0, 0, 0x02, 0x01, 0x04, 0x03, 0x06, 0x05}));

  uint16_t* loaded = nullptr;
  TDynamicList copy(2, &loaded);
  saved.Seek(0);
  copy.LoadFromStream(saved);
  ASSERT_EQ(copy.Count(), 3);
  EXPECT_EQ(loaded[2], 0x0506);

  TMemStream nothing;
  // A stream with no bytes at all loads as an empty list rather than raising.
  copy.LoadFromStream(nothing);
  EXPECT_EQ(copy.Count(), 0);

  copy.Assign(list);
  ASSERT_EQ(copy.Count(), 3);
  EXPECT_EQ(loaded[1], 0x0304);
  uint32_t* wide = nullptr;
  TDynamicList other(4, &wide);
  // Assign needs equal item sizes, so copying 2-byte items into a list of 4-byte items raises
  // EListError.
  EXPECT_THROW(other.Assign(list), EListError);
}

TEST(DynamicListsTest, BadCountsRaiseReadErrors) {
  struct Case {
    const char* name;
    Bytes data;
  };
  // Each count is stored little endian. 0xFFFFFFFF reads as -1. 0x40000000 items of 4 bytes need 4
  // GiB. 16 items need 64 bytes, but only 4 follow. 0x0FFFFFFF items need about 1 GiB, but only 4
  // bytes follow.
  const Case cases[] = {
      {"negative", {0xFF, 0xFF, 0xFF, 0xFF}},
      {"beyond 2 GiB", {0x00, 0x00, 0x00, 0x40, 1, 2, 3, 4}},
      {"beyond the bytes left", {0x10, 0x00, 0x00, 0x00, 1, 2, 3, 4}},
      {"huge, few bytes", {0xFF, 0xFF, 0xFF, 0x0F, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    // Every bad count must raise EInOutError both straight from the memory block and through the
    // buffered stream.
    for (bool buffered : {false, true}) {
      TMemBlockStream block(c.data.data(), static_cast<int32_t>(c.data.size()));
      TBufferedStream buffer(-1, 0, block);
      TBaseStream& source = buffered ? static_cast<TBaseStream&>(buffer) : block;
      int32_t* items = nullptr;
      TDynamicList list(4, &items);
      EXPECT_THROW(list.LoadFromStream(source), EInOutError) << c.name << (buffered ? " buffered" : "");
    }
  }
}

TEST(DynamicListsTest, FileRoundTrip) {
  // mkstemp only reserves a unique name; the descriptor is closed at once, and the list opens the
  // file by name.
  char name[] = "/tmp/pixtrel-list-XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  close(fd);
  int64_t* items = nullptr;
  TDynamicList list(8, &items);
  // 100000 items of 8 bytes each give a file far larger than any read buffer, together with the
  // 4-byte count.
  for (int i = 0; i < 100000; ++i) {
    list.Add();
    items[i] = i * 3;
  }
  list.SaveToFile(name);
  int64_t* loaded = nullptr;
  TDynamicList copy(8, &loaded);
  copy.LoadFromFile(name);
  ASSERT_EQ(copy.Count(), 100000);
  EXPECT_EQ(loaded[99999], 99999 * 3);
  std::remove(name);
}

}  // namespace
}  // namespace pixtrel::test
