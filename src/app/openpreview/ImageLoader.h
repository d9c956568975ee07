#pragma once
// TImageLoader: the open dialog's background loader. The dialog asks for the file under the
// cursor; one thread of the loader's own reads it while the user keeps browsing. Only the newest
// request is answered: a result that a later request has overtaken is dropped, here before it is
// handed over and again by the receiver (IsCurrent) when it arrives on the main thread.
//
// Every failure of a load, whatever it throws, becomes a result without an image and with the
// error's text; the thread keeps serving. Destruction waits for a load under way to end.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "image/LinearBitmap.h"

namespace pixtrel {

// What a load function reads: the pixels (possibly decoded at a reduced scale) and the size of
// the file's image before any such reduction.
struct TPreviewImage {
  TLinearBitmap Bitmap;
  int32_t FullWidth = 0;
  int32_t FullHeight = 0;
};

// The answer to one request. Bitmap is empty when the load failed; ErrorText then says why.
struct TPreviewResult {
  std::string FileName;
  uint64_t RequestNumber = 0;
  TLinearBitmap Bitmap;
  int32_t FullWidth = 0;
  int32_t FullHeight = 0;
  std::string ErrorText;
};

// Reads one file; runs on the loader's thread and may throw anything.
using TPreviewLoad = std::function<TPreviewImage(const std::string& fileName)>;
// Receives a current result on the loader's thread, with the loader's lock held: it must only
// hand the result over (a queued call to the main thread) and never wait for the main thread.
using TPreviewDelivery = std::function<void(std::shared_ptr<TPreviewResult> result)>;

class TImageLoader {
public:
  // The thread starts with the first request.
  TImageLoader(TPreviewLoad load, TPreviewDelivery onLoaded);
  // No delivery starts after the destructor has begun; a load under way is finished, then the
  // thread ends.
  ~TImageLoader();
  TImageLoader(const TImageLoader&) = delete;
  TImageLoader& operator=(const TImageLoader&) = delete;

  // Asks for FileName to be loaded; every earlier request becomes stale. Returns the request's
  // number, which its result carries.
  uint64_t Request(const std::string& fileName);
  // Makes every earlier request stale without asking for a new one.
  void CancelRequest();
  // Whether Result answers the newest request, which has not been cancelled.
  bool IsCurrent(const TPreviewResult& result) const;

private:
  void Run();
  std::shared_ptr<TPreviewResult> LoadOne(const std::string& fileName, uint64_t requestNumber) const;

  const TPreviewLoad load_;
  mutable std::mutex lock_;  // guards everything below except thread_
  std::condition_variable wake_;
  std::string requested_;  // empty: nothing wanted
  uint64_t requestNumber_ = 0;
  bool pending_ = false;  // a request the thread has not picked up yet
  bool terminated_ = false;
  TPreviewDelivery onLoaded_;
  std::thread thread_;  // main thread only
};

}  // namespace pixtrel
