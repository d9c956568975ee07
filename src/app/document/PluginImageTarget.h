#pragma once
// An image document as the target of a processing plug-in's command: the undo step is recorded
// before the plug-in sees the pixels, and taken back when the plug-in fails.
#include <string>

#include "plugins/PluginShell.h"

namespace pixtrel {

class TImageDocument;

class TPluginImageTarget : public TPluginCommandTarget {
public:
  explicit TPluginImageTarget(TImageDocument& document) : document_(document) {}

  // Only Indexed8 and Bgr24 images go to plug-ins ("Unsupported pixel format", nothing
  // recorded); the container points at the document's own pixels.
  TImageContainer Prepare(const std::string& undoName) override;
  void Commit() override;
  // Back to the image of the step recorded by Prepare (or of the copy kept when recording is
  // off); the step is dropped.
  void Revert() override;

private:
  TImageDocument& document_;
  bool recorded_ = false;
  TLinearBitmap kept_;
};

}  // namespace pixtrel
