#pragma once
// What travels with one load or save through the loader registry: the options of the call and
// what the load found besides the pixels. Nothing of it lives in the loader objects, so loads on
// several threads share no state. The format modules declare the records they read and write
// (TPNGLoadOptions, TJPEGLoadFindings, TICOSaveOptions, ...).
#include "image/FormatRecords.h"
#include "image/LoadQuestions.h"

namespace pixtrel {

struct TLoadOptions : TFormatRecords {
  // Answers the questions a loader asks; null: no one to ask, every format's default answer.
  TLoadQuestions* Questions = nullptr;

  // The questions of kind T the caller answers, or null.
  template <class T>
  T* QuestionsOf() const {
    return dynamic_cast<T*>(Questions);
  }
};

// What one load found besides the pixels (a PNG file's gamma and alpha channel, a JPEG file's
// full size, the image chosen from an icon file...), one record per format.
struct TLoadFindings : TFormatRecords {};

// The options of one save (a PNG file's filter, a JPEG file's quality...), one record per format.
struct TSaveOptions : TFormatRecords {};

}  // namespace pixtrel
