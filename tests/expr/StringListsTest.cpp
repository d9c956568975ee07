/*
 * Exercises the name-keyed string lists: sorted lists that keep byte order and find names by
 * binary search, the three duplicate policies, out-of-range indices whose message names the bad
 * index, the steps by which capacity grows, and lists that own and free their objects. Each test
 * builds its own lists, so the tests share no state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "expr/StringLists.h"
#include "support/ErrorMessage.h"

using namespace pixtrel;
using pixtrel::testing::MessageOf;

namespace {

// Copies the names out by index from 0 to Count() - 1, so any list type with Count and Strings can
// be compared with a plain vector.
template <typename List>
std::vector<std::string> Names(const List& list) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < list.Count(); ++i) names.push_back(list.Strings(i));
  return names;
}

}  // namespace

// The expected order is plain byte comparison: "A" (0x41) < "Pi" (0x50) < "_x" (0x5F) < "a.b" <
// "ab", because '.' is 0x2E and below 'b'; the name starting with a byte above 0x7F comes last.
TEST(StringLists, SortedInsertionUsesByteOrderAndBinarySearch) {
  TStringIntegerList list(true, TDuplicates::Accept);
  for (const char* name : {"pi", "Pi", "_x", "a.b", "ab", "A", "\xC3\xA9"}) list.Add(name, 1);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "Pi", "_x", "a.b", "ab", "pi", "\xC3\xA9"}));
  int32_t index;
  EXPECT_TRUE(list.Find("ab", index));
  EXPECT_EQ(index, 4);
  // A miss still sets index to where the name would be inserted: "b" sorts after "ab" at 4, so the
  // answer is 5.
  EXPECT_FALSE(list.Find("b", index));
  EXPECT_EQ(index, 5);  // the insertion point, before "pi"
  EXPECT_EQ(list.IndexOf("missing"), -1);

  // A sorted list refuses both placing a string at a chosen index and renaming one in place, since
  // either could break the order.
  EXPECT_EQ(MessageOf<EListError>([&] { list.Insert(0, "z"); }), "Operation not allowed on sorted string list");
  EXPECT_EQ(MessageOf<EListError>([&] { list.Put(0, "z"); }), "Operation not allowed on sorted string list");
  list.PutObject(0, 5);  // values may change in a sorted list
  EXPECT_EQ(list.Objects(0), 5);

  // A default list is unsorted: Add appends in call order and keeps the repeated "a".
  TStringIntegerList unsorted;
  for (const char* name : {"c", "a", "b", "a"}) unsorted.Add(name);
  EXPECT_EQ(Names(unsorted), (std::vector<std::string>{"c", "a", "b", "a"}));
  // Inserting at an index equal to Count() appends; only indices beyond it are out of bounds.
  unsorted.Insert(4, "d");
  // Turning sorting on reorders the existing entries and keeps both "a" entries.
  unsorted.SetSorted(true);
  EXPECT_EQ(Names(unsorted), (std::vector<std::string>{"a", "a", "b", "c", "d"}));
}

// Add returns the index where the name now sits: "a" goes before "b" at 0, and an ignored
// duplicate gives the existing entry's index.
TEST(StringLists, DuplicatesAreIgnoredAcceptedOrRefused) {
  TStringIntegerList ignore(true, TDuplicates::Ignore);
  EXPECT_EQ(ignore.Add("b", 1), 0);
  EXPECT_EQ(ignore.Add("a", 2), 0);
  EXPECT_EQ(ignore.Add("b", 3), 1);  // the existing entry's index; its value stays
  EXPECT_EQ(ignore.Count(), 2);
  EXPECT_EQ(ignore.Objects(1), 1);

  TStringIntegerList accept(true, TDuplicates::Accept);
  accept.Add("b", 1);
  accept.Add("b", 2);
  EXPECT_EQ(accept.Count(), 2);

  TStringIntegerList refuse(true, TDuplicates::Error);
  refuse.Add("b", 1);
  EXPECT_EQ(MessageOf<EListError>([&] { refuse.Add("b", 2); }), "String list does not allow duplicates");
  // The refused duplicate throws before anything is added, so the count stays at one.
  EXPECT_EQ(refuse.Count(), 1);
}

TEST(StringLists, BadIndicesNameTheIndex) {
  TStringIntegerList list;
  list.Add("a");
  EXPECT_EQ(MessageOf<EListError>([&] { list.Strings(1); }), "List index out of bounds (1)");
  EXPECT_EQ(MessageOf<EListError>([&] { list.Delete(-1); }), "List index out of bounds (-1)");
  EXPECT_EQ(MessageOf<EListError>([&] { list.Insert(3, "x"); }), "List index out of bounds (3)");
  EXPECT_EQ(MessageOf<EListError>([&] { list.Objects(7); }), "List index out of bounds (7)");
}

// The recorded steps grow by 4 up to 12, by 16 up to 76, then by a quarter of the current capacity
// rounded down: 76 + 19 = 95, 95 + 23 = 118.
TEST(StringLists, CapacityGrowsByFourThenSixteenThenAQuarter) {
  TOpenStringList list;
  std::vector<int32_t> capacities;
  for (int i = 0; i < 200; ++i) {
    list.Add(std::to_string(i));
    if (capacities.empty() || capacities.back() != list.Capacity()) capacities.push_back(list.Capacity());
  }
  EXPECT_EQ(capacities, (std::vector<int32_t>{4, 8, 12, 28, 44, 60, 76, 95, 118, 147, 183, 228}));
  // Clear releases the storage, not just the entries.
  list.Clear();
  EXPECT_EQ(list.Capacity(), 0);
}

// The probe's use count tracks how many Counted objects are alive: one for the probe itself plus
// one per object.
TEST(StringLists, OwningListsFreeWhatTheyHold) {
  auto probe = std::make_shared<int>(0);
  struct Counted {
    std::shared_ptr<int> probe;
  };
  {
    TStringObjectList<Counted> list(true, TDuplicates::Accept);
    for (const char* name : {"c", "a", "b", "d"}) list.Add(name, std::make_unique<Counted>(Counted{probe}));
    EXPECT_EQ(probe.use_count(), 5);
    list.Delete(0);
    EXPECT_EQ(probe.use_count(), 4);
    list.PutObject(0, nullptr);  // replacing frees the old object
    EXPECT_EQ(probe.use_count(), 3);
    std::unique_ptr<Counted> taken = list.ExchangeObject(1, nullptr);  // handed out, not freed
    EXPECT_EQ(probe.use_count(), 3);
    // Clear frees the one object still held by the list; the object in taken keeps the count at 2.
    list.Clear();
    EXPECT_EQ(probe.use_count(), 2);
    list.Add("e", std::make_unique<Counted>(Counted{probe}));
  }  // destruction frees the rest
  // Leaving the scope frees the list's "e" object and the one held by taken, so only the probe
  // remains.
  EXPECT_EQ(probe.use_count(), 1);

  // TStringDataList holds a byte vector per name, and Delete drops it together with the entry.
  TStringDataList data;
  data.Add("block", std::vector<uint8_t>(1000, 7));
  EXPECT_EQ(data.Objects(0).size(), 1000u);
  data.Delete(0);
  EXPECT_EQ(data.Count(), 0);
}
