#pragma once
// The per-user typed settings store: values with their types (string, integer, binary) in a
// small file of our own under $XDG_CONFIG_HOME. A value of another type than the one asked for
// reads as absent. Floats are 8 binary bytes holding the IEEE double; booleans integers 0/1.
//
// File format, UTF-8 text, one entry per line after the header line "PixtrelSettings 1":
//   S:<name>=<string, escaped as in SettingValueText.h>
//   I:<name>=<decimal int32>
//   B:<name>=<lower-case hexadecimal bytes>
// Lines that do not follow this form are dropped on reading.
#include <string>
#include <vector>

#include "app/settings/ProgramSetup.h"

namespace pixtrel {

class TProgramSetupRegistry : public TProgramSetup {
public:
  // key_path is a "\"-separated path such as "Software\Kestrova\ImagePixtrel"; it names the file
  // "$XDG_CONFIG_HOME/Kestrova/ImagePixtrel" (a leading "Software" is left out). Unless
  // read_only, the folders are created (mode 0700) and changes are written back.
  TProgramSetupRegistry(std::string_view keyPath, bool readOnly);
  ~TProgramSetupRegistry() override;

  // The file that holds a key path's values.
  static std::string FileForKey(std::string_view keyPath);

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
  const char* ClassName() const override { return "TProgramSetupRegistry"; }

  static constexpr size_t kMaxFileSize = 4 << 20;

private:
  enum class ValueType : char { String = 'S', Integer = 'I', Binary = 'B' };
  struct Entry {
    ValueType type;
    std::string name;
    std::string value;  // unescaped string, int32 as number text, raw bytes
  };

  const Entry* Find(std::string_view name, ValueType type) const;
  void Put(std::string_view name, ValueType type, std::string value);

  std::string fileName_;
  bool readOnly_;
  std::vector<Entry> entries_;
  bool modified_ = false;
};

}  // namespace pixtrel
