#pragma once
// Writing JSON for "pixtrel-cli info --json": strings escaped, and one object built member by
// member in the order given.
#include <string>
#include <string_view>

namespace pixtrel::cli {

// Text as a JSON string, quotes included. Bytes that are not UTF-8 (a file name may hold any)
// become U+FFFD, as JSON text must be UTF-8.
std::string JsonString(std::string_view text);

// {"name": value, ...}; values are added as JSON text already.
class TJsonObject {
public:
  TJsonObject& Add(std::string_view name, const std::string& jsonValue);
  TJsonObject& AddText(std::string_view name, std::string_view text) { return Add(name, JsonString(text)); }
  TJsonObject& AddNumber(std::string_view name, double number);
  TJsonObject& AddFlag(std::string_view name, bool flag) { return Add(name, flag ? "true" : "false"); }
  bool Empty() const { return text_.empty(); }
  std::string Text() const { return "{" + text_ + "}"; }

private:
  std::string text_;
};

}  // namespace pixtrel::cli
