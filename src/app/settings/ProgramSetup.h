#pragma once
// The settings store: named values of a few types behind one interface. Start-up picks the
// implementation (a Pixtrel.ini file beside the program, or the per-user typed store) and keeps
// one global instance that the main window and dialogs read and write.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pixtrel {

class TProgramSetup {
public:
  virtual ~TProgramSetup() = default;

  virtual bool ValueExists(std::string_view name) const = 0;
  virtual void DeleteValue(std::string_view name) = 0;
  virtual void WriteString(std::string_view name, std::string_view value) = 0;
  virtual void WriteInteger(std::string_view name, int32_t value) = 0;
  virtual void WriteFloat(std::string_view name, double value) = 0;
  virtual void WriteBool(std::string_view name, bool value) = 0;
  virtual void WriteBinary(std::string_view name, const void* buffer, size_t count) = 0;
  // Each Read returns false when the value is absent or does not hold a valid value of the type.
  virtual bool ReadString(std::string_view name, std::string& value) const = 0;
  virtual bool ReadInteger(std::string_view name, int32_t& value) const = 0;
  virtual bool ReadFloat(std::string_view name, double& value) const = 0;
  virtual bool ReadBool(std::string_view name, bool& value) const = 0;
  // Bytes delivered into buffer (at most count); 0 on any failure.
  virtual int32_t ReadBinary(std::string_view name, void* buffer, size_t count) const = 0;

  // Raise "<class>: Value not found: <name>" when the value is absent.
  virtual std::string ReadStringValue(std::string_view name) const;
  virtual int32_t ReadIntegerValue(std::string_view name) const;
  virtual bool ReadBoolValue(std::string_view name) const;

  // Writes pending changes; raises on failure. Destructors call it and ignore failures.
  virtual void Flush() = 0;
  virtual const char* ClassName() const = 0;

  std::string ReadStringDef(std::string_view name, std::string_view fallback) const;
  int32_t ReadIntegerDef(std::string_view name, int32_t fallback) const;
  bool ReadBoolDef(std::string_view name, bool fallback) const;
  double ReadFloatDef(std::string_view name, double fallback) const;

private:
  [[noreturn]] void RaiseValueNotFound(std::string_view name) const;
};

// The one process-wide store; null before start-up chose one and during shutdown.
TProgramSetup* ProgramSetup();
// Installs the global store (taking it over) and returns the previous one, freed by the caller.
std::unique_ptr<TProgramSetup> SetProgramSetup(std::unique_ptr<TProgramSetup> setup);

}  // namespace pixtrel
