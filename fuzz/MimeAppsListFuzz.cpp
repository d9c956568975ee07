// The user's mimeapps.list is another program's file: any text must parse and come back
// unchanged when nothing is edited; making Pixtrel a type's default puts it first, and
// withdrawing it leaves it nowhere in that type's list, repeated lines of the key included.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/desktop/MimeAppsList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (!text.empty() && text.back() != '\n') text += '\n';
  const pixtrel::TMimeAppsList untouched(text);
  if (untouched.Text() != text) __builtin_trap();
  pixtrel::TMimeAppsList list(text);
  const std::string type = "image/x-fuzz";
  list.Prefer(pixtrel::kDefaultApplicationsGroup, type, "pixtrel.desktop");
  if (list.Get(pixtrel::kDefaultApplicationsGroup, type).front() != "pixtrel.desktop") __builtin_trap();
  list.Withdraw(pixtrel::kDefaultApplicationsGroup, type, "pixtrel.desktop");
  for (const std::string& id : list.Get(pixtrel::kDefaultApplicationsGroup, type))
    if (id == "pixtrel.desktop") __builtin_trap();
  return 0;
}
