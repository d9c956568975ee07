#pragma once
// Rows of an image or a map handed out top to bottom, of which only the last few are kept. A
// chain of streams, each stage making its rows from a narrow band of the rows of the one
// before, runs through an image far larger than the memory it holds.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Exceptions.h"

namespace pixtrel {

template <typename T>
class TRowStream {
public:
  // How far back rows stay readable: row y is valid until row y + kKeptRows is asked for.
  static constexpr int32_t kKeptRows = 16;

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

// The rows of a stage that makes each row once, in increasing order, into a ring of places.
template <typename T>
class TMadeRows : public TRowStream<T> {
public:
  TMadeRows(int32_t width, int32_t height)
      : width_(width), height_(height), ring_(static_cast<size_t>(kRingRows) * static_cast<size_t>(width)) {}
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  const T* Row(int32_t y) override {
    if (y < 0 || y >= height_ || y < made_ - TRowStream<T>::kKeptRows)
      throw Exception("Row " + std::to_string(y) + " is no longer kept");
    for (; made_ <= y; ++made_) MakeRow(made_, Place(made_));
    return Place(y);
  }

protected:
  // Fills Out (Width elements) with row Y.
  virtual void MakeRow(int32_t y, T* out) = 0;
  // The ring place of row Y. While making row y a stage may also fill the place of row y + 1
  // ahead of time: the ring has one place more than the rows it keeps.
  T* Place(int32_t y) { return ring_.data() + static_cast<size_t>(y % kRingRows) * static_cast<size_t>(width_); }

private:
  static constexpr int32_t kRingRows = TRowStream<T>::kKeptRows + 2;

  int32_t width_;
  int32_t height_;
  int32_t made_ = 0;
  std::vector<T> ring_;
};

}  // namespace pixtrel
