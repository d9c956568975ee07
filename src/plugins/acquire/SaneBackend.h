#pragma once
// The scanner layer's calls, as an object: the library (SaneLibrary.cpp, the one place that
// calls it) or a fake in the tests. Types and status codes are the scanner layer's own.
#include <sane/sane.h>

#include <memory>
#include <string>

namespace pixtrel {

class TSaneBackend {
public:
  virtual ~TSaneBackend() = default;
  virtual SANE_Status Init() = 0;
  virtual void Exit() = 0;
  virtual SANE_Status GetDevices(const SANE_Device*** list) = 0;
  virtual SANE_Status Open(const char* name, SANE_Handle* handle) = 0;
  virtual void Close(SANE_Handle handle) = 0;
  virtual const SANE_Option_Descriptor* GetOptionDescriptor(SANE_Handle handle, SANE_Int option) = 0;
  virtual SANE_Status ControlOption(SANE_Handle handle, SANE_Int option, SANE_Action action, void* value,
                                    SANE_Int* info) = 0;
  virtual SANE_Status GetParameters(SANE_Handle handle, SANE_Parameters* parameters) = 0;
  virtual SANE_Status Start(SANE_Handle handle) = 0;
  virtual SANE_Status Read(SANE_Handle handle, SANE_Byte* data, SANE_Int maxLength, SANE_Int* length) = 0;
  virtual void Cancel(SANE_Handle handle) = 0;
  virtual std::string StatusText(SANE_Status status) = 0;
};

// The system's scanner library, loaded by its name; null when it or one of its calls is missing.
std::unique_ptr<TSaneBackend> LoadSaneLibrary();
// The name LoadSaneLibrary loads, for messages.
inline constexpr const char* kSaneLibraryName = "libsane.so.1";

}  // namespace pixtrel
