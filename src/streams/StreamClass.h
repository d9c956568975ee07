#pragma once
// TStreamClass: objects that save themselves to and load themselves from the program's streams,
// and through them from and to files (maps, matrices, dynamic lists).
#include <string>

#include "base/AssignObject.h"
#include "streams/Streams.h"

namespace pixtrel {

class TStreamClass : public TAssignObject {
public:
  // Do nothing in the base.
  virtual void SaveToStream(TBaseStream& stream);
  virtual void LoadFromStream(TBaseStream& stream);
  // Calls LoadFromStream.
  virtual void LoadFromStreamDefault(TBaseStream& stream);
  // Saves through a 64 KiB write buffer into a temporary file beside FileName that replaces it
  // only when saving succeeded: a failed save leaves the old file untouched.
  virtual void SaveToFile(const std::string& fileName);
  // Loads through a 64 KiB read buffer; the file is closed on every path.
  virtual void LoadFromFile(const std::string& fileName);
};

}  // namespace pixtrel
