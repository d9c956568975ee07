#pragma once
// Rows of an image or a map handed out top to bottom, of which only the last few are kept. A
// chain of streams, each stage making its rows from a narrow band of the rows of the one
// before, runs through an image far larger than the memory it holds.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Exceptions.h"

namespace pixtrel {

template <typename T>
class TRowStream {
public:
  // How far back rows stay readable: row y is valid while no row past y + kKeptRows has been
  // asked for.
  static constexpr int32_t kKeptRows = 32;

  virtual ~TRowStream() = default;
  virtual int32_t Width() const = 0;  // elements per row
  virtual int32_t Height() const = 0;
  // Row Y (0 <= Y < Height); asking for a row that is no longer kept raises Exception.
  virtual const T* Row(int32_t y) = 0;
};

// Rows that are all held already (a whole map or bitmap), by their addresses.
template <typename T>
class TStoredRows final : public TRowStream<T> {
public:
  TStoredRows(std::vector<const T*> rows, int32_t width) : rows_(std::move(rows)), width_(width) {}
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return static_cast<int32_t>(rows_.size()); }
  const T* Row(int32_t y) override { return rows_.at(static_cast<size_t>(y)); }

private:
  std::vector<const T*> rows_;
  int32_t width_;
};

// The rows of a stage that makes its rows once each, in increasing order, in batches of
// BatchRows (the last one may be shorter), into a ring of places.
template <typename T>
class TMadeRows : public TRowStream<T> {
public:
  TMadeRows(int32_t width, int32_t height, int32_t batchRows = 1)
      : width_(width),
        height_(height),
        batchRows_(batchRows),
        ringRows_(TRowStream<T>::kKeptRows + batchRows + 1),
        ring_(static_cast<size_t>(ringRows_) * static_cast<size_t>(width)) {}
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  const T* Row(int32_t y) override {
    if (y < 0 || y >= height_ || y < oldestKept_) throw Exception("Row " + std::to_string(y) + " is no longer kept");
    while (made_ <= y) {
      const int32_t count = std::min(batchRows_, height_ - made_);
      oldestKept_ = made_ - TRowStream<T>::kKeptRows;
      MakeRows(made_, count);
      made_ += count;
    }
    return Place(y);
  }

protected:
  // Fills the places of rows First .. First + Count - 1. A stage may also fill the place of the
  // row after them ahead of time: the ring has one place more than it keeps.
  virtual void MakeRows(int32_t first, int32_t count) = 0;
  T* Place(int32_t y) { return ring_.data() + static_cast<size_t>(y % ringRows_) * static_cast<size_t>(width_); }

private:
  int32_t width_;
  int32_t height_;
  int32_t batchRows_;
  int32_t ringRows_;
  int32_t made_ = 0;
  int32_t oldestKept_ = 0;
  std::vector<T> ring_;
};

// A stage that makes one row at a time.
template <typename T>
class TRowByRow : public TMadeRows<T> {
public:
  using TMadeRows<T>::TMadeRows;

protected:
  // Fills Out (Width elements) with row Y.
  virtual void MakeRow(int32_t y, T* out) = 0;
  void MakeRows(int32_t first, int32_t count) final {
    for (int32_t y = first; y < first + count; ++y) MakeRow(y, this->Place(y));
  }
};

}  // namespace pixtrel
