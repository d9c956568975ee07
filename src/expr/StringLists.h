#pragma once
// Indexed lists of strings, each with one attached value. A sorted list keeps ascending
// case-sensitive byte order and finds by binary search; its duplicates setting decides whether an
// equal string is ignored, accepted or refused. The variants differ in what they attach:
// TOpenStringList a plain pointer, TStringObjectList owned objects (freed on delete, clear and
// destruction), TStringDataList owned memory blocks, TStringIntegerList 32-bit integers.
// Every change of a list advances its generation, so that what was derived from its contents can
// tell whether it is still current.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pixtrel {

enum class TDuplicates { Ignore, Accept, Error };

namespace string_list_detail {
[[noreturn]] void RaiseIndexOutOfBounds(int64_t index);
[[noreturn]] void RaiseSortedListOperation();
[[noreturn]] void RaiseDuplicate();
// Capacity after one growth step: a quarter more above 64 entries, 16 more above 8, else 4.
int32_t GrownCapacity(int32_t capacity);
}  // namespace string_list_detail

template <typename Value>
class TOpenStringListOf {
public:
  TOpenStringListOf() = default;
  TOpenStringListOf(bool sorted, TDuplicates duplicates) : sorted_(sorted), duplicates_(duplicates) {}
  virtual ~TOpenStringListOf() = default;
  TOpenStringListOf(TOpenStringListOf&&) noexcept = default;
  TOpenStringListOf& operator=(TOpenStringListOf&&) noexcept = default;

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // Changes whenever an entry is added, removed or replaced, the list is sorted, or a writable
  // reference to a value is handed out.
  uint64_t Generation() const { return generation_; }
  int32_t Capacity() const { return capacity_; }
  void SetCapacity(int32_t capacity) {
    if (capacity < Count()) string_list_detail::RaiseIndexOutOfBounds(capacity);
    items_.reserve(static_cast<size_t>(capacity));
    capacity_ = capacity;
  }

  bool Sorted() const { return sorted_; }
  // Switching sorting on sorts the entries (equal strings keep their order).
  void SetSorted(bool sorted) {
    if (sorted && !sorted_) {
      ++generation_;
      std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.name < b.name; });
    }
    sorted_ = sorted;
  }
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }

  const std::string& Strings(int32_t index) const { return items_[Checked(index)].name; }
  Value& Objects(int32_t index) {
    ++generation_;  // the caller may replace the value through the reference
    return items_[Checked(index)].value;
  }
  const Value& Objects(int32_t index) const { return items_[Checked(index)].value; }

  // Adds at the end, or at the sorted place; returns the index. In a sorted list an equal string
  // is ignored (returning its index, the new value is dropped), accepted, or refused.
  int32_t Add(std::string text, Value value = Value()) {
    int32_t index = Count();
    if (sorted_ && Find(text, index)) {
      if (duplicates_ == TDuplicates::Ignore) return index;
      if (duplicates_ == TDuplicates::Error) string_list_detail::RaiseDuplicate();
    }
    InsertItem(index, std::move(text), std::move(value));
    return index;
  }

  void Insert(int32_t index, std::string text, Value value = Value()) {
    if (sorted_) string_list_detail::RaiseSortedListOperation();
    if (index < 0 || index > Count()) string_list_detail::RaiseIndexOutOfBounds(index);
    InsertItem(index, std::move(text), std::move(value));
  }

  // Replaces the string at an index (not allowed in a sorted list).
  void Put(int32_t index, std::string text) {
    if (sorted_) string_list_detail::RaiseSortedListOperation();
    ++generation_;
    items_[Checked(index)].name = std::move(text);
  }
  // Replaces the value at an index; the old one is released.
  void PutObject(int32_t index, Value value) {
    ++generation_;
    items_[Checked(index)].value = std::move(value);
  }
  // Replaces the value at an index and hands back the old one without releasing it.
  Value ExchangeObject(int32_t index, Value value) {
    ++generation_;
    return std::exchange(items_[Checked(index)].value, std::move(value));
  }

  void Delete(int32_t index) {
    ++generation_;
    items_.erase(items_.begin() + Checked(index));
  }
  void Clear() {
    ++generation_;
    items_.clear();
    items_.shrink_to_fit();
    capacity_ = 0;
  }

  // Sorted: binary search; index is the match or the insertion point. Unsorted: linear search;
  // index is the match or Count().
  bool Find(std::string_view text, int32_t& index) const {
    if (!sorted_) {
      index = LinearIndexOf(text);
      if (index >= 0) return true;
      index = Count();
      return false;
    }
    auto at = std::lower_bound(items_.begin(), items_.end(), text,
                               [](const Item& item, std::string_view key) { return item.name < key; });
    index = static_cast<int32_t>(at - items_.begin());
    return at != items_.end() && at->name == text;
  }
  int32_t IndexOf(std::string_view text) const {
    int32_t index;
    return Find(text, index) ? index : -1;
  }

protected:
  size_t Checked(int32_t index) const {
    if (index < 0 || index >= Count()) string_list_detail::RaiseIndexOutOfBounds(index);
    return static_cast<size_t>(index);
  }

private:
  struct Item {
    std::string name;
    Value value;
  };

  int32_t LinearIndexOf(std::string_view text) const {
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i].name == text) return static_cast<int32_t>(i);
    return -1;
  }

  void InsertItem(int32_t index, std::string text, Value value) {
    if (Count() == capacity_) SetCapacity(string_list_detail::GrownCapacity(capacity_));
    ++generation_;
    items_.insert(items_.begin() + index, Item{std::move(text), std::move(value)});
  }

  std::vector<Item> items_;
  int32_t capacity_ = 0;
  uint64_t generation_ = 0;
  bool sorted_ = false;
  TDuplicates duplicates_ = TDuplicates::Ignore;
};

// Plain pointer-sized values; the list frees nothing.
using TOpenStringList = TOpenStringListOf<void*>;
// Owns the attached objects.
template <typename Object>
using TStringObjectList = TOpenStringListOf<std::unique_ptr<Object>>;
// Owns the attached memory blocks.
using TStringDataList = TOpenStringListOf<std::vector<uint8_t>>;
using TStringIntegerList = TOpenStringListOf<int32_t>;

}  // namespace pixtrel
