/*
 * Runs preview loads on one worker thread. Request and CancelRequest raise a shared request number
 * under the lock. The thread waits for pending_, copies the newest name and number, and loads
 * without holding the lock. It delivers the result only if that number is still the newest. The
 * destructor clears the receiver and wakes the thread, then joins it.
 */
#include "app/openpreview/ImageLoader.h"

#include <exception>
#include <utility>

#include "app/openpreview/PreviewText.h"
#include "base/Exceptions.h"

namespace pixtrel {

TImageLoader::TImageLoader(TPreviewLoad load, TPreviewDelivery onLoaded)
    : load_(std::move(load)), onLoaded_(std::move(onLoaded)) {}

TImageLoader::~TImageLoader() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Cleared before the thread is woken, so a load that finishes after this point finds no
    // receiver and its result is dropped.
    onLoaded_ = nullptr;
    requested_.clear();
    terminated_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

uint64_t TImageLoader::Request(const std::string& fileName) {
  uint64_t number;
  {
    std::lock_guard<std::mutex> guard(lock_);
    requested_ = fileName;
    number = ++requestNumber_;
    pending_ = true;
  }
  // The thread is started by the first request; after that, a request only wakes it.
  if (!thread_.joinable()) {
    thread_ = std::thread([this] { Run(); });
  } else {
    wake_.notify_one();
  }
  return number;
}

void TImageLoader::CancelRequest() {
  std::lock_guard<std::mutex> guard(lock_);
  requested_.clear();
  // Raising the number makes a load under way stale, so Run drops its result at delivery.
  ++requestNumber_;
  pending_ = false;
}

bool TImageLoader::IsCurrent(const TPreviewResult& result) const {
  std::lock_guard<std::mutex> guard(lock_);
  return !requested_.empty() && result.RequestNumber == requestNumber_;
}

void TImageLoader::Run() {
  for (;;) {
    std::string current;
    uint64_t number;
    {
      std::unique_lock<std::mutex> guard(lock_);
      // Several requests made before the thread wakes collapse into one load of the newest name.
      // Clearing pending_ lets a request made during a load start another pass.
      wake_.wait(guard, [this] { return terminated_ || pending_; });
      if (terminated_) return;
      pending_ = false;
      current = requested_;
      number = requestNumber_;
    }
    if (current.empty()) continue;
    std::shared_ptr<TPreviewResult> result = LoadOne(current, number);
    // Handed over under the lock: the destructor cannot clear the receiver in between, and the
    // receiver only posts.
    std::lock_guard<std::mutex> guard(lock_);
    if (onLoaded_ && number == requestNumber_) onLoaded_(std::move(result));
  }
}

std::shared_ptr<TPreviewResult> TImageLoader::LoadOne(const std::string& fileName, uint64_t requestNumber) const {
  auto result = std::make_shared<TPreviewResult>();
  result->FileName = fileName;
  result->RequestNumber = requestNumber;
  try {
    TPreviewImage image = load_(fileName);
    if (!image.Bitmap.HasImage()) RaiseErrorInBitmapData();
    result->Bitmap = std::move(image.Bitmap);
    result->FullWidth = image.FullWidth;
    result->FullHeight = image.FullHeight;
  } catch (const std::exception& error) {
    // An error derived from std::exception keeps its own text, such as the one raised above for a
    // load that gave no image.
    result->ErrorText = error.what();
  } catch (...) {
    // Whatever a loader throws, the dialog keeps its previews.
    result->ErrorText = kPreviewNotAvailable;
  }
  return result;
}

}  // namespace pixtrel
