/*
 * Escapes text into JSON strings and joins name/value pairs into one object's text; AddNumber
 * writes NaN and infinities as null.
 */
#include "cli/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/Utf8.h"

namespace pixtrel::cli {

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8SequenceLength(text, i);
    // An invalid byte is replaced and only that one byte skipped, so decoding resynchronises at
    // the next byte.
    if (length == 0) {
      json += "\\ufffd";
      ++i;
      continue;
    }
    const char c = text[i];
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (static_cast<uint8_t>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      json += escaped;
    } else {
      json.append(text.substr(i, length));
    }
    i += length;
  }
  return json + "\"";
}

TJsonObject& TJsonObject::Add(std::string_view name, const std::string& jsonValue) {
  if (!text_.empty()) text_ += ", ";
  text_ += JsonString(name) + ": " + jsonValue;
  return *this;
}

TJsonObject& TJsonObject::AddNumber(std::string_view name, double number) {
  if (!std::isfinite(number)) return Add(name, "null");
  char buffer[32];
  // The 32-byte buffer holds to_chars' shortest round-trip form of any double.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return Add(name, std::string(buffer, result.ptr));
}

}  // namespace pixtrel::cli
