/*
 * Rethrows as a plain Exception, adding the path unless the message already contains it.
 */
#include "base/FileNamingErrors.h"

namespace pixtrel {

void RaiseNamingFile(const std::string& path, const Exception& error) {
  if (error.Message().find(path) != std::string::npos) throw Exception(error.Message(), error.Detail());
  throw Exception(path + ": " + error.Message(), error.Detail());
}

}  // namespace pixtrel
