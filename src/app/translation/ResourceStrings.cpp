/*
 * Expands the X-macro list into a table of names and built-in texts indexed by TResId value, and
 * serves each string from the active translation when it has one. The translation addresses a
 * string by kFirstResourceId plus its index, the same numbering IdentifierFileText writes, so the
 * table order, the enum and the generated file stay in step.
 */
#include "app/translation/ResourceStrings.h"

#include "app/translation/TranslationTools.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {
struct ResourceEntry {
  const char* name;
  const char* text;
};

constexpr ResourceEntry kResources[] = {
#define PIXTREL_RES_ENTRY(name, text) {#name, text},
    PIXTREL_RESOURCE_STRINGS(PIXTREL_RES_ENTRY)
#undef PIXTREL_RES_ENTRY
};

// No range check: id must name a real entry, never Count.
const ResourceEntry& Entry(TResId id) { return kResources[static_cast<int>(id)]; }
}  // namespace

const char* BuiltInResString(TResId id) { return Entry(id).text; }
const char* ResStringName(TResId id) { return Entry(id).name; }

std::string LoadResString(TResId id) {
  if (const TTranslationManager* manager = TranslationManager()) {
    std::string text;
    // ResourceString fails when the identifier file defined no such number; the built-in text is
    // used then.
    if (manager->ResourceString(kFirstResourceId + static_cast<int>(id), text)) return text;
  }
  return Entry(id).text;
}

std::string TranslatedMessage(std::string_view text) {
  for (int id = 0; id < static_cast<int>(TResId::Count); ++id)
    if (text == kResources[id].text) return LoadResString(static_cast<TResId>(id));
  return std::string(text);
}

std::string IdentifierFileText() {
  std::string text = "/* Resource strings of Pixtrel */\n";
  int id = kFirstResourceId;
  // Numbers rise by one from kFirstResourceId in table order, matching the index LoadResString
  // adds to it.
  for (const auto& entry : kResources) text += std::string("#define ") + entry.name + " " + IntToStr(id++) + "\n";
  text += "BEGIN\n";
  for (const auto& entry : kResources) text += std::string("\t") + entry.name + ",\t\"" + entry.text + "\"\n";
  text += "END\n";
  return text;
}

}  // namespace pixtrel
