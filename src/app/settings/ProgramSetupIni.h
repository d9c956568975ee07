#pragma once
// Settings kept as Name=Value lines in a plain text file (Pixtrel.ini beside the program).
// Names match regardless of case; the file is written back when the store is flushed or freed.
#include <string>
#include <vector>

#include "app/settings/ProgramSetup.h"

namespace pixtrel {

class TProgramSetupIni : public TProgramSetup {
public:
  // Loads the file; a missing, unreadable or oversized file gives empty settings.
  explicit TProgramSetupIni(std::string fileName);
  // Writes the file back; a failure is ignored.
  ~TProgramSetupIni() override;

  // Replaces the contents by the lines of text (what the constructor does with the file).
  void LoadFromText(std::string_view text);
  std::string SaveToText() const;

  bool ValueExists(std::string_view name) const override;
  void DeleteValue(std::string_view name) override;
  void WriteString(std::string_view name, std::string_view value) override;
  void WriteInteger(std::string_view name, int32_t value) override;
  void WriteFloat(std::string_view name, double value) override;
  void WriteBool(std::string_view name, bool value) override;
  void WriteBinary(std::string_view name, const void* buffer, size_t count) override;
  bool ReadString(std::string_view name, std::string& value) const override;
  bool ReadInteger(std::string_view name, int32_t& value) const override;
  bool ReadFloat(std::string_view name, double& value) const override;
  bool ReadBool(std::string_view name, bool& value) const override;
  int32_t ReadBinary(std::string_view name, void* buffer, size_t count) const override;
  void Flush() override;
  const char* ClassName() const override { return "TProgramSetupIni"; }

  static constexpr size_t kMaxFileSize = 4 << 20;

private:
  // Index of the line holding name, or -1.
  std::ptrdiff_t FindLine(std::string_view name) const;
  bool ReadRaw(std::string_view name, std::string& raw) const;
  void WriteRaw(std::string_view name, std::string_view raw);

  std::string fileName_;
  std::vector<std::string> lines_;
  bool modified_ = false;
};

}  // namespace pixtrel
