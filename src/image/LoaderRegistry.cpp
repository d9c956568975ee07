/*
 * Keeps the process-wide list of format loaders, finds the loader or saver for an extension, and
 * builds the file-dialog filters from their filter texts. The first call to BitmapLoaders creates
 * the list, registers the standard loaders and installs the gateway through which TLinearBitmap's
 * own file and stream operations reach it. LoadBitmapFile and SaveBitmapFile are the entry points
 * that carry per-call options; the gateway always passes empty ones.
 */
#include "image/LoaderRegistry.h"

#include <algorithm>

#include "base/Exceptions.h"
#include "base/FileNameExtension.h"
#include "base/PathUtils.h"
#include "image/BitmapFileGateway.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

// Splits a filter into its "description|pattern" pairs: a pair runs to the second "|" after
// its start (or to the end of the text); the next pair starts after that "|".
void AppendFilterPairs(const std::string& filter, std::vector<std::string>& pairs) {
  // Example: "A|*.a|B|*.b" gives "A|*.a" and then "B|*.b". A trailing "|" ends the loop without
  // producing an empty pair.
  size_t start = 0;
  while (start < filter.size()) {
    const size_t first = filter.find('|', start);
    const size_t second = first == std::string::npos ? first : filter.find('|', first + 1);
    if (second == std::string::npos) {
      pairs.push_back(filter.substr(start));
      return;
    }
    pairs.push_back(filter.substr(start, second - start));
    start = second + 1;
  }
}

bool CaseInsensitiveLess(const std::string& a, const std::string& b) { return UpperCase(a) < UpperCase(b); }

template <typename GetFilter>
std::string SortedFilterPairs(const std::vector<TBitmapLoader*>& loaders, GetFilter getFilter) {
  std::vector<std::string> pairs;
  for (const TBitmapLoader* loader : loaders) AppendFilterPairs(getFilter(*loader), pairs);
  // Sorting is by the whole pair text, so effectively by description. Because the sort is stable,
  // pairs that compare equal keep their registration order.
  std::stable_sort(pairs.begin(), pairs.end(), CaseInsensitiveLess);
  std::string filter;
  for (const std::string& pair : pairs) {
    // A pair taken from the unterminated tail of a filter may already end in "|". No second
    // separator is added after it.
    if (!filter.empty() && filter.back() != '|') filter += '|';
    filter += pair;
  }
  return filter;
}

bool IsExtensionChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// "*.a;*.b;..." for every "*." + run of letters, digits and "_" in filter, lower-cased, each
// once, without the final ";".
std::string ExtensionList(const std::string& filter) {
  std::string list;
  // Example: "PNG|*.png;*.PNG" yields "*.png;" only once, because the upper-case match lower-cases
  // to a duplicate.
  for (size_t at = filter.find("*."); at != std::string::npos; at = filter.find("*.", at + 2)) {
    size_t end = at + 2;
    while (end < filter.size() && IsExtensionChar(filter[end])) ++end;
    const std::string item = "*." + LowerCase(filter.substr(at + 2, end - at - 2)) + ";";
    if (list.find(item) == std::string::npos) list += item;
  }
  // This drops the ";" that follows the last item.
  if (!list.empty()) list.pop_back();
  return list;
}

// Connects TLinearBitmap's file and stream operations to the global registry. The bitmap's own
// operations have no options: they load and save with every format's defaults.
class TRegistryGateway final : public TBitmapFileGateway {
public:
  explicit TRegistryGateway(TBitmapLoaders& registry) : registry_(registry) {}

  TBitmapLoader& LoaderForLoading(const std::string& ext) override { return registry_.FindLoader(ext); }
  TBitmapLoader& LoaderForSaving(const std::string& ext) override { return registry_.FindSaver(ext); }
  void LoadFile(TBitmapLoader& loader, const std::string& fileName, const std::string& ext,
                TLinearBitmap& bitmap) override {
    // The {} argument means default options, so every format uses its default answers.
    loader.LoadFromFile(fileName, UpperCase(ext), bitmap, {});
  }
  void SaveFile(TBitmapLoader& loader, const std::string& fileName, const std::string& ext,
                const TLinearBitmap& bitmap) override {
    loader.SaveToFile(fileName, UpperCase(ext), bitmap, {});
  }
  void LoadStream(TBitmapLoader& loader, TSeekableStream& stream, const std::string& ext,
                  TLinearBitmap& bitmap) override {
    loader.LoadFromStream(stream, UpperCase(ext), bitmap, {});
  }
  void SaveStream(TBitmapLoader& loader, TSeekableStream& stream, const std::string& ext,
                  const TLinearBitmap& bitmap) override {
    loader.SaveToStream(stream, UpperCase(ext), bitmap, {});
  }

private:
  TBitmapLoaders& registry_;
};

}  // namespace

void TBitmapLoaders::Add(TBitmapLoader& loader) { items_.push_back(&loader); }

TBitmapLoader& TBitmapLoaders::FindLoader(std::string_view ext, const TLoadOptions& options) const {
  const std::string upper = UpperCase(ext);
  // The first loader in registration order that accepts wins. A loader registered later is never
  // consulted for an extension an earlier one takes.
  for (TBitmapLoader* loader : items_)
    if (loader->CanLoadWith(upper, options)) return *loader;
  // This raises EUnsupportedFileFormat, so control does not fall off the end of a function that
  // returns a reference.
  RaiseUnsupportedFileFormat(upper);
}

TBitmapLoader& TBitmapLoaders::FindSaver(std::string_view ext) const {
  const std::string upper = UpperCase(ext);
  for (TBitmapLoader* loader : items_)
    if (loader->CanSave(upper)) return *loader;
  RaiseUnsupportedFileFormat(upper);
}

std::string TBitmapLoaders::GetLoadFilter() const {
  std::string filter = SortedFilterPairs(items_, [](const TBitmapLoader& l) { return l.GetLoadFilter(); });
  // Ending the sorted filter in "|" lets it be appended after the combined entry as a complete
  // sequence of pairs.
  if (!filter.empty() && filter.back() != '|') filter += '|';
  const std::string list = ExtensionList(filter);
  // The combined extension list of every format goes ahead of the per-format pairs, as both the
  // text and the pattern of the first entry.
  return list + ")|" + list + "|" + filter;
}

std::string TBitmapLoaders::GetSaveFilter() const {
  return SortedFilterPairs(items_, [](const TBitmapLoader& l) { return l.GetSaveFilter(); });
}

TBitmapLoaders& BitmapLoaders() {
  // The lambda runs once, even when several threads make the first call at the same time. Every
  // caller therefore sees the standard loaders and the gateway already installed.
  static TBitmapLoaders& registry = []() -> TBitmapLoaders& {
    // Never destroyed: loaders may still be looked up from other static destructors.
    auto* created = new TBitmapLoaders;
    RegisterStandardLoaders(*created);
    SetBitmapFileGateway(new TRegistryGateway(*created));
    return *created;
  }();
  return registry;
}

// RegisterLoader goes through BitmapLoaders, so the standard loaders are always registered before
// this one. It ranks behind them in FindLoader and FindSaver.
void RegisterLoader(TBitmapLoader& loader) { BitmapLoaders().Add(loader); }

TLoadFindings LoadBitmapFile(TLinearBitmap& bitmap, const std::string& fileName, const TLoadOptions& options) {
  const std::string ext = UpperCaseExtension(fileName);
  // The loader is looked up before Release, so an unsupported extension raises and leaves the
  // caller's image untouched.
  TBitmapLoader& loader = BitmapLoaders().FindLoader(ext, options);
  bitmap.Release();
  return loader.LoadFromFile(fileName, ext, bitmap, options);
}

void SaveBitmapFile(const TLinearBitmap& bitmap, const std::string& fileName, const TSaveOptions& options) {
  const std::string ext = UpperCaseExtension(fileName);
  BitmapLoaders().FindSaver(ext).SaveToFile(fileName, ext, bitmap, options);
}

}  // namespace pixtrel
