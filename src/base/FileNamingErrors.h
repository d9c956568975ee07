#pragma once
// Errors of work on a named file, told with the file's name: "picture.png: Invalid PNG header".
// A message without the name leaves the user guessing which of several files is meant.
#include <new>
#include <string>

#include "base/Exceptions.h"

namespace pixtrel {

// Raises Error again as an Exception whose message starts with "Path: " (unchanged when it
// names Path already), its detail kept.
[[noreturn]] void RaiseNamingFile(const std::string& path, const Exception& error);

// Runs Body, which works on the file Path; an Exception from it (the silent abort aside) is
// raised again by RaiseNamingFile, running out of memory as "Path: Out of memory".
template <class Body>
void NamingFileInErrors(const std::string& path, Body&& body) {
  try {
    body();
  } catch (const EAbort&) {
    throw;
  } catch (const std::bad_alloc&) {
    RaiseNamingFile(path, ELinearBitmap("Out of memory"));
  } catch (const Exception& e) {
    RaiseNamingFile(path, e);
  }
}

}  // namespace pixtrel
