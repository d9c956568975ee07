#pragma once
// TDynamicList: a growable array of fixed-size elements that keeps its owner's typed pointer
// variable pointing at the current block, so the owner indexes the elements directly.
//
// Stream format (little-endian): Count as signed 32-bit, then Count x ElementSize raw bytes.
// The element size is not stored: reader and writer must agree on it.
#include <cstdint>

#include "streams/StreamClass.h"

namespace pixtrel {

class TDynamicList : public TStreamClass {
public:
  // ArrayVar receives the block's address after every change (null while there is none).
  template <class T>
  TDynamicList(int32_t elementSize, T** arrayVar)
      : arrayVar_(arrayVar), publish_(&Publish<T>), elementSize_(elementSize) {
    CheckElementSize();
    Publish<T>(arrayVar_, nullptr);
  }
  TDynamicList(const TDynamicList&) = delete;
  TDynamicList& operator=(const TDynamicList&) = delete;
  ~TDynamicList() override;

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  int32_t ElementSize() const { return elementSize_; }
  int32_t GrowBy() const { return growBy_; }
  // Growth step of Add; 0 or less doubles the capacity.
  void SetGrowBy(int32_t value) { growBy_ = value; }
  const void* Data() const { return data_; }

  // Reallocates to N elements keeping the leading ones; Count is cut to N. 0 frees the block.
  void SetCapacity(int32_t n);
  // Raises the capacity to N when smaller (never lowers it); new elements are not cleared.
  void SetCount(int32_t n);
  // Grows by one element; the owner fills it through its pointer.
  void Add();
  // Removes element Index; a bad index raises EListError "List index out of bounds (%d)".
  void Delete(int32_t index);
  virtual void Clear();
  virtual void Pack();

  // From another TDynamicList with the same element size (EListError otherwise).
  void Assign(const TAssignObject& source) override;
  void SaveToStream(TBaseStream& stream) override;
  // Empties the list, then reads a count and the elements. Fewer than 4 bytes leave it empty.
  // A negative count, or one whose bytes exceed 2 GiB or what the stream holds, raises
  // EInOutError "Read less than expected"; so does a short element read.
  void LoadFromStream(TBaseStream& stream) override;
  const char* ClassName() const noexcept override { return "TDynamicList"; }

private:
  template <class T>
  static void Publish(void* arrayVar, void* data) {
    *static_cast<T**>(arrayVar) = static_cast<T*>(data);
  }
  void CheckElementSize() const;
  void ReadElements(TBaseStream& stream, int32_t count);

  void* arrayVar_;
  void (*publish_)(void*, void*);
  int32_t capacity_ = 0;
  int32_t elementSize_;
  uint8_t* data_ = nullptr;
  int32_t count_ = 0;
  int32_t growBy_ = 0;
};

}  // namespace pixtrel
