/*
 * Loads the system scanner library at run time and serves it as a TSaneBackend. LoadSaneLibrary
 * opens the library and looks up all twelve entry points into a TSaneEntries table. If any entry
 * is missing, it closes the library and returns null. Otherwise the open handle and the table pass
 * to TSaneLibrary, which owns the handle and closes it when destroyed. Each override calls its
 * matching entry directly, with no checks of its own.
 */
#include <dlfcn.h>

#include "plugins/acquire/SaneBackend.h"

namespace pixtrel {

namespace {

// The library's entry points, looked up once when it is loaded.
struct TSaneEntries {
  // Each field has the exact type of the library's declared function, so the header's prototypes
  // type-check every call made through the table.
  decltype(&sane_init) init;
  decltype(&sane_exit) exit;
  decltype(&sane_get_devices) getDevices;
  decltype(&sane_open) open;
  decltype(&sane_close) close;
  decltype(&sane_get_option_descriptor) getOptionDescriptor;
  decltype(&sane_control_option) controlOption;
  decltype(&sane_get_parameters) getParameters;
  decltype(&sane_start) start;
  decltype(&sane_read) read;
  decltype(&sane_cancel) cancel;
  decltype(&sane_strstatus) strStatus;
};

// Stores dlsym's result cast to the entry's type and reports whether it was found, so a chain of
// Find calls joined by && stops at the first missing name.
template <class F>
bool Find(void* library, const char* name, F& entry) {
  entry = reinterpret_cast<F>(::dlsym(library, name));
  return entry != nullptr;
}

class TSaneLibrary : public TSaneBackend {
public:
  TSaneLibrary(void* library, const TSaneEntries& entries) : library_(library), sane_(entries) {}
  // The entries in sane_ point into the library, so they are invalid once the handle is closed
  // here.
  ~TSaneLibrary() override { ::dlclose(library_); }
  // Copies are deleted because two copies would close the same handle twice.
  TSaneLibrary(const TSaneLibrary&) = delete;
  TSaneLibrary& operator=(const TSaneLibrary&) = delete;

  SANE_Status Init() override {
    // Receives the library's version code, which is not kept; no authorisation callback is passed.
    SANE_Int version = 0;
    return sane_.init(&version, nullptr);
  }
  void Exit() override { sane_.exit(); }
  // SANE_FALSE in the local-only argument asks for network devices as well as local ones.
  SANE_Status GetDevices(const SANE_Device*** list) override { return sane_.getDevices(list, SANE_FALSE); }
  SANE_Status Open(const char* name, SANE_Handle* handle) override { return sane_.open(name, handle); }
  void Close(SANE_Handle handle) override { sane_.close(handle); }
  const SANE_Option_Descriptor* GetOptionDescriptor(SANE_Handle handle, SANE_Int option) override {
    return sane_.getOptionDescriptor(handle, option);
  }
  SANE_Status ControlOption(SANE_Handle handle, SANE_Int option, SANE_Action action, void* value,
                            SANE_Int* info) override {
    return sane_.controlOption(handle, option, action, value, info);
  }
  SANE_Status GetParameters(SANE_Handle handle, SANE_Parameters* parameters) override {
    return sane_.getParameters(handle, parameters);
  }
  SANE_Status Start(SANE_Handle handle) override { return sane_.start(handle); }
  SANE_Status Read(SANE_Handle handle, SANE_Byte* data, SANE_Int maxLength, SANE_Int* length) override {
    return sane_.read(handle, data, maxLength, length);
  }
  void Cancel(SANE_Handle handle) override { sane_.cancel(handle); }
  std::string StatusText(SANE_Status status) override {
    const char* text = sane_.strStatus(status);
    // A null status text becomes an empty string, so messages built from it stay valid.
    return text ? text : "";
  }

private:
  void* library_;
  TSaneEntries sane_;
};

}  // namespace

std::unique_ptr<TSaneBackend> LoadSaneLibrary() {
  // A system library, found by its versioned name in the system's library folders.
  void* library = ::dlopen(kSaneLibraryName, RTLD_NOW | RTLD_LOCAL);
  // Null when the library cannot be loaded; dlerror's reason is not kept.
  if (!library) return nullptr;
  // Zero-initialising the table leaves null in every entry that a short-circuited lookup skips.
  TSaneEntries e{};
  const bool complete =
      Find(library, "sane_init", e.init) && Find(library, "sane_exit", e.exit) &&
      Find(library, "sane_get_devices", e.getDevices) && Find(library, "sane_open", e.open) &&
      Find(library, "sane_close", e.close) && Find(library, "sane_get_option_descriptor", e.getOptionDescriptor) &&
      Find(library, "sane_control_option", e.controlOption) && Find(library, "sane_get_parameters", e.getParameters) &&
      Find(library, "sane_start", e.start) && Find(library, "sane_read", e.read) &&
      Find(library, "sane_cancel", e.cancel) && Find(library, "sane_strstatus", e.strStatus);
  // On any missing entry the handle is released before returning null, so the library does not
  // stay loaded.
  if (!complete) {
    ::dlclose(library);
    return nullptr;
  }
  // Ownership of the handle passes to the TSaneLibrary here.
  return std::make_unique<TSaneLibrary>(library, e);
}

}  // namespace pixtrel
