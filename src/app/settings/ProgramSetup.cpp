/*
 * Supplies the base-class read helpers and the process-wide store. The ...Value readers raise when
 * the virtual Read fails, and the ...Def readers return the fallback instead. The global store
 * lives in a function-local unique_ptr that SetProgramSetup swaps.
 */
#include "app/settings/ProgramSetup.h"

#include "base/Exceptions.h"

namespace pixtrel {

namespace {
std::unique_ptr<TProgramSetup>& GlobalSetup() {
  // The holder starts empty, so ProgramSetup returns null until a store is installed.
  static std::unique_ptr<TProgramSetup> setup;
  return setup;
}
}  // namespace

void TProgramSetup::RaiseValueNotFound(std::string_view name) const {
  // The message uses ClassName, so it names the concrete store.
  throw Exception(std::string(ClassName()) + ": Value not found: " + std::string(name));
}

std::string TProgramSetup::ReadStringValue(std::string_view name) const {
  std::string value;
  if (!ReadString(name, value)) RaiseValueNotFound(name);
  return value;
}

int32_t TProgramSetup::ReadIntegerValue(std::string_view name) const {
  int32_t value = 0;
  if (!ReadInteger(name, value)) RaiseValueNotFound(name);
  return value;
}

bool TProgramSetup::ReadBoolValue(std::string_view name) const {
  bool value = false;
  if (!ReadBool(name, value)) RaiseValueNotFound(name);
  return value;
}

std::string TProgramSetup::ReadStringDef(std::string_view name, std::string_view fallback) const {
  std::string value;
  // A value that is present but invalid also gives the fallback, because Read returns false for
  // both cases.
  return ReadString(name, value) ? value : std::string(fallback);
}

int32_t TProgramSetup::ReadIntegerDef(std::string_view name, int32_t fallback) const {
  int32_t value = 0;
  return ReadInteger(name, value) ? value : fallback;
}

bool TProgramSetup::ReadBoolDef(std::string_view name, bool fallback) const {
  bool value = false;
  return ReadBool(name, value) ? value : fallback;
}

double TProgramSetup::ReadFloatDef(std::string_view name, double fallback) const {
  double value = 0;
  return ReadFloat(name, value) ? value : fallback;
}

TProgramSetup* ProgramSetup() { return GlobalSetup().get(); }

std::unique_ptr<TProgramSetup> SetProgramSetup(std::unique_ptr<TProgramSetup> setup) {
  // After the swap, the previous store is returned, and the caller's unique_ptr frees it.
  std::swap(GlobalSetup(), setup);
  return setup;
}

}  // namespace pixtrel
