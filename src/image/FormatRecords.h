#pragma once
// TFormatRecords: a set of records of different types, at most one of each. The options and the
// findings of one load or save travel through the loader registry in such a set, since the
// registry knows no format: each format declares its own record types (TPNGSaveOptions,
// TJPEGLoadFindings, ...); a caller puts in the options it cares about, a loader reads its own
// (an absent record reads as the record's defaults) and puts in what it found.
#include <memory>
#include <utility>
#include <vector>

namespace pixtrel {

class TFormatRecords {
public:
  TFormatRecords() = default;
  TFormatRecords(TFormatRecords&&) noexcept = default;
  TFormatRecords& operator=(TFormatRecords&&) noexcept = default;

  // Stores record, replacing a record of the same type; returns the stored one.
  template <class T>
  T& Put(T record) {
    if (T* existing = Find<T>()) return *existing = std::move(record);
    auto slot = std::make_unique<TSlot<T>>(std::move(record));
    T& stored = slot->record;
    slots_.push_back(std::move(slot));
    return stored;
  }

  // The record of type T, or null when there is none.
  template <class T>
  T* Find() {
    for (const auto& slot : slots_)
      if (auto* typed = dynamic_cast<TSlot<T>*>(slot.get())) return &typed->record;
    return nullptr;
  }
  template <class T>
  const T* Find() const {
    return const_cast<TFormatRecords*>(this)->Find<T>();
  }

  // The record of type T, or a default-constructed T when there is none.
  template <class T>
  const T& Get() const {
    if (const T* found = Find<T>()) return *found;
    static const T kDefaults{};
    return kDefaults;
  }

private:
  struct TSlotBase {
    virtual ~TSlotBase() = default;
  };
  template <class T>
  struct TSlot final : TSlotBase {
    explicit TSlot(T value) : record(std::move(value)) {}
    T record;
  };

  std::vector<std::unique_ptr<TSlotBase>> slots_;
};

}  // namespace pixtrel
