/*
 * Turns an open scanner's option descriptors into TSourceOption records, and sets single options
 * from text. Options reads option 0's value as the count, clamps it, and builds one record per
 * descriptor from index 1. It reads a current value only for options that are active and
 * soft-detectable. Set finds the descriptor by name and checks that it is active, settable and
 * single-valued. It then parses the text by type into a word buffer and sends it; every failure
 * raises Exception naming the option. Both methods walk the descriptors afresh on each call and
 * keep nothing between calls.
 */
#include "plugins/acquire/SaneOptions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/Exceptions.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

// Option 0 is the option count; more than this is not a real device.
constexpr SANE_Int kMaxOptions = 4096;

// Unit suffix for display; SANE_UNIT_NONE and any unknown unit give the empty string.
const char* UnitText(SANE_Unit unit) {
  switch (unit) {
    case SANE_UNIT_PIXEL: return "px";
    case SANE_UNIT_BIT: return "bit";
    case SANE_UNIT_MM: return "mm";
    case SANE_UNIT_DPI: return "dpi";
    case SANE_UNIT_PERCENT: return "%";
    case SANE_UNIT_MICROSECOND: return "\xC2\xB5s";
    default: return "";
  }
}

// Any type outside the five listed, SANE_TYPE_GROUP included, becomes Group.
TSourceOptionKind KindOf(SANE_Value_Type type) {
  switch (type) {
    case SANE_TYPE_BOOL: return TSourceOptionKind::Switch;
    case SANE_TYPE_INT: return TSourceOptionKind::Integer;
    case SANE_TYPE_FIXED: return TSourceOptionKind::Decimal;
    case SANE_TYPE_STRING: return TSourceOptionKind::Text;
    case SANE_TYPE_BUTTON: return TSourceOptionKind::Button;
    default: return TSourceOptionKind::Group;
  }
}

// Integer and fixed-point options share the word encoding, so their ranges, lists and values all
// pass through WordToNumber and NumberToWord.
bool IsNumber(SANE_Value_Type type) { return type == SANE_TYPE_INT || type == SANE_TYPE_FIXED; }

double WordToNumber(SANE_Value_Type type, SANE_Word word) {
  return type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : static_cast<double>(word);
}

SANE_Word NumberToWord(SANE_Value_Type type, double value) {
  // lround rounds halves away from zero, so 2.5 becomes 3 for an integer option; fixed-point
  // values go through SANE_FIX instead.
  return type == SANE_TYPE_FIXED ? SANE_FIX(value) : static_cast<SANE_Word>(std::lround(value));
}

std::string NumberText(SANE_Value_Type type, SANE_Word word) {
  // Fixed-point values print with four decimal places; integers print as plain integers.
  return type == SANE_TYPE_FIXED ? FormatDecimals(SANE_UNFIX(word), 4) : IntToStr(word);
}

// Size and count of values of an option; a string's size is its buffer.
int ValueCount(const SANE_Option_Descriptor& d) {
  // A number option holds size divided by the word size: a 12-byte option with 4-byte words holds
  // 3 values. A size below one word still counts as 1, and every non-number counts as 1.
  return IsNumber(d.type) ? std::max<int>(1, d.size / static_cast<int>(sizeof(SANE_Word))) : 1;
}

void AddConstraint(const SANE_Option_Descriptor& d, TSourceOption& option) {
  // A constraint is copied only when its pointer is non-null and, for ranges and word lists, the
  // option is numeric; any other combination adds nothing.
  if (d.constraint_type == SANE_CONSTRAINT_RANGE && d.constraint.range && IsNumber(d.type)) {
    option.HasRange = true;
    option.Minimum = WordToNumber(d.type, d.constraint.range->min);
    option.Maximum = WordToNumber(d.type, d.constraint.range->max);
    option.Step = WordToNumber(d.type, d.constraint.range->quant);
  } else if (d.constraint_type == SANE_CONSTRAINT_WORD_LIST && d.constraint.word_list && IsNumber(d.type)) {
    // The word list's first element is its count, clamped so that a negative or huge count cannot
    // walk far. A count of 3 reads elements 1 to 3.
    const SANE_Word count = std::clamp<SANE_Word>(d.constraint.word_list[0], 0, kMaxOptions);
    for (SANE_Word i = 1; i <= count; ++i)
      option.NumberChoices.push_back(WordToNumber(d.type, d.constraint.word_list[i]));
  } else if (d.constraint_type == SANE_CONSTRAINT_STRING_LIST && d.constraint.string_list) {
    // The string list ends at its first null entry; at most kMaxOptions entries are read.
    for (int i = 0; i < kMaxOptions && d.constraint.string_list[i]; ++i)
      option.TextChoices.emplace_back(d.constraint.string_list[i]);
  }
}

bool ParseSwitch(const std::string& text, SANE_Bool& value) {
  // Only these exact lower-case words are accepted, so "Yes" or "ON" fails.
  if (text == "yes" || text == "1" || text == "true" || text == "on") {
    value = SANE_TRUE;
  } else if (text == "no" || text == "0" || text == "false" || text == "off") {
    value = SANE_FALSE;
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::vector<TSourceOption> TSaneOptions::Options() {
  std::vector<TSourceOption> options;
  SANE_Int count = 0;
  const SANE_Option_Descriptor* first = sane_.GetOptionDescriptor(handle_, 0);
  // A missing descriptor 0, or a count that cannot be read, gives an empty list.
  if (!first || sane_.ControlOption(handle_, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
    return options;
  // The count includes option 0 itself, so the loop visits indices 1 to count - 1.
  count = std::clamp<SANE_Int>(count, 0, kMaxOptions);
  for (SANE_Int i = 1; i < count; ++i) {
    const SANE_Option_Descriptor* d = sane_.GetOptionDescriptor(handle_, i);
    // A missing descriptor is skipped, so positions in the result need not match option indices.
    if (!d) continue;
    TSourceOption option;
    option.Name = d->name ? d->name : "";
    // The title falls back to the name when the device gives none.
    option.Title = d->title ? d->title : option.Name;
    option.Description = d->desc ? d->desc : "";
    option.Unit = UnitText(d->unit);
    option.Kind = KindOf(d->type);
    option.Active = SANE_OPTION_IS_ACTIVE(d->cap);
    option.Advanced = (d->cap & SANE_CAP_ADVANCED) != 0;
    // Settable requires a single value, the same rule Set enforces, so array options show as
    // read-only.
    option.Settable = SANE_OPTION_IS_SETTABLE(d->cap) && d->type != SANE_TYPE_GROUP && ValueCount(*d) == 1;
    AddConstraint(*d, option);
    // Value stays empty unless the option is active, soft-detectable, has a positive size, and is
    // neither a group nor a button.
    const bool readable = option.Active && (d->cap & SANE_CAP_SOFT_DETECT) && d->size > 0 &&
                          d->type != SANE_TYPE_GROUP && d->type != SANE_TYPE_BUTTON;
    if (readable) {
      // The zero-filled buffer has two words beyond the size, so a string whose size is not a
      // whole number of words still fits.
      std::vector<SANE_Word> buffer(static_cast<size_t>(d->size) / sizeof(SANE_Word) + 2, 0);
      if (sane_.ControlOption(handle_, i, SANE_ACTION_GET_VALUE, buffer.data(), nullptr) == SANE_STATUS_GOOD) {
        if (d->type == SANE_TYPE_STRING) {
          const char* text = reinterpret_cast<const char*>(buffer.data());
          // strnlen stops at the option's size, so an unterminated string is not read past its
          // buffer.
          option.Value.assign(text, strnlen(text, static_cast<size_t>(d->size)));
        } else if (d->type == SANE_TYPE_BOOL) {
          option.Value = buffer[0] ? "yes" : "no";
        } else {
          // Only the first word of a number is shown.
          option.Value = NumberText(d->type, buffer[0]);
        }
      }
    }
    options.push_back(std::move(option));
  }
  return options;
}

void TSaneOptions::Set(const std::string& name, const std::string& text) {
  SANE_Int count = 0;
  // A count that cannot be read means no option is searched, so the call ends in the "no option"
  // exception.
  if (sane_.ControlOption(handle_, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) count = 0;
  count = std::clamp<SANE_Int>(count, 0, kMaxOptions);
  for (SANE_Int i = 1; i < count; ++i) {
    const SANE_Option_Descriptor* d = sane_.GetOptionDescriptor(handle_, i);
    // Names are compared exactly, and the first matching descriptor is the one used.
    if (!d || !d->name || name != d->name) continue;
    if (!SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap) || ValueCount(*d) != 1)
      throw Exception(FormatText("The option \"%s\" cannot be set now", {name}));
    // A negative size counts as zero, which still leaves a two-word zeroed buffer.
    std::vector<SANE_Word> buffer(static_cast<size_t>(std::max<SANE_Int>(d->size, 0)) / sizeof(SANE_Word) + 2, 0);
    bool valid = true;
    if (d->type == SANE_TYPE_BOOL) {
      valid = ParseSwitch(text, buffer[0]);
    } else if (IsNumber(d->type)) {
      double number = 0;
      // Integers must lie below 2e9 in magnitude so they fit a 32-bit word. Fixed-point values
      // must lie below 32767, because SANE_FIX scales by 65536 and 32767 × 65536 still fits.
      valid = TryStrToFloat(text, number) && std::isfinite(number) && std::fabs(number) < 2e9 &&
              (d->type == SANE_TYPE_INT || std::fabs(number) < 32767);
      if (valid) buffer[0] = NumberToWord(d->type, number);
    } else if (d->type == SANE_TYPE_STRING) {
      // The size must leave room for the terminator, so a size of 8 takes at most 7 characters.
      valid = static_cast<SANE_Int>(text.size()) < d->size;
      // The copy includes the terminating zero.
      if (valid) std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
    }
    if (!valid) throw Exception(FormatText("Invalid value for the option \"%s\": %s", {name, text}));
    // Buttons take no value and are pressed by the set action alone; other types, which reach here
    // valid, pass the buffer.
    void* value = d->type == SANE_TYPE_BUTTON ? nullptr : buffer.data();
    const SANE_Status status = sane_.ControlOption(handle_, i, SANE_ACTION_SET_VALUE, value, nullptr);
    // The device's info flags are not requested; a refusal raises with the device's status text.
    if (status != SANE_STATUS_GOOD)
      throw Exception(
          FormatText("The scanner refused \"%s\" for the option \"%s\": %s", {text, name, sane_.StatusText(status)}));
    return;
  }
  // Reached only when no descriptor's name matches.
  throw Exception(FormatText("The scanner has no option \"%s\"", {name}));
}

}  // namespace pixtrel
