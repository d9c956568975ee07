#include "rtf/RtfReader.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>

#include "rtf/CodePages.h"
#include "rtf/Utf8.h"

namespace zelvik::rtf {

namespace {

// A control word may have at most 32 letters and a parameter at most 10 digits. Ten digits always
// fit the int64 accumulator before the int32 range check.
constexpr size_t kMaxControlWordLength = 32;
constexpr int kMaxParameterDigits = 10;
constexpr size_t kMaxColorTableEntries = 4096;
constexpr int kMaxUnicodeSkip = 16;
constexpr int kMaxHalfPoints = 3276;  // 1638 points, the largest size a rich-edit control offers
constexpr char32_t kLineSeparator = 0x2028;
constexpr char32_t kReplacement = 0xFFFD;

enum class Destination { Text, FontTable, ColorTable, Skip };

// Destinations whose content is not document text. Groups starting with \* are skipped as well.
const std::unordered_set<std::string_view>& SkippedDestinations() {
  // A function-local static built on first use; its string_view keys refer to string literals, so
  // they stay valid.
  static const std::unordered_set<std::string_view> names = {"stylesheet",
                                                             "info",
                                                             "pict",
                                                             "header",
                                                             "headerl",
                                                             "headerr",
                                                             "headerf",
                                                             "footer",
                                                             "footerl",
                                                             "footerr",
                                                             "footerf",
                                                             "footnote",
                                                             "annotation",
                                                             "fldinst",
                                                             "object",
                                                             "themedata",
                                                             "colorschememapping",
                                                             "latentstyles",
                                                             "datastore",
                                                             "listtable",
                                                             "listoverridetable",
                                                             "revtbl",
                                                             "rsidtbl",
                                                             "xmlnstbl",
                                                             "generator",
                                                             "filetbl",
                                                             "pgdsctbl",
                                                             "bkmkstart",
                                                             "bkmkend",
                                                             "nonshppict",
                                                             "shppict",
                                                             "shp",
                                                             "background",
                                                             "mmathPr",
                                                             "userprops",
                                                             "docvar",
                                                             "template",
                                                             "pntext",
                                                             "pntxtb",
                                                             "pntxta",
                                                             "listtext",
                                                             "private",
                                                             "atnid",
                                                             "atnauthor",
                                                             "comment",
                                                             "title",
                                                             "subject",
                                                             "author",
                                                             "operator",
                                                             "keywords",
                                                             "doccomm",
                                                             "company",
                                                             "xe",
                                                             "tc",
                                                             "txe"};
  return names;
}

// Characters that RTF writes as named control words.
std::optional<char32_t> NamedCharacter(std::string_view word) {
  // \cell maps to a tab, so table cells come out tab-separated while \row ends the paragraph.
  // \line becomes U+2028, the model's line break inside a paragraph.
  static const std::map<std::string_view, char32_t> names = {
      {"tab", U'\t'},      {"cell", U'\t'},     {"line", kLineSeparator}, {"emdash", 0x2014},    {"endash", 0x2013},
      {"bullet", 0x2022},  {"lquote", 0x2018},  {"rquote", 0x2019},       {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
      {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005},      {"zwj", 0x200D},       {"zwnj", 0x200C}};
  auto found = names.find(word);
  if (found == names.end()) return std::nullopt;
  return found->second;
}

// Formatting scoped to one RTF group: OpenGroup pushes a copy and CloseGroup restores it, so after
// {\b x} bold is off again.
struct GroupState {
  Destination destination = Destination::Text;
  RtfCharFormat chars;
  // An index into colors_, resolved per character in HandleCharacter. 0, or an index past the
  // table, means the automatic colour.
  int colorIndex = 0;
  int fontNumber = -1;  // -1: the document's default font
  RtfAlignment alignment = RtfAlignment::Left;
  int unicodeSkip = 1;
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class RtfParser {
public:
  RtfParser(std::string_view data, const RtfReadLimits& limits) : data_(data), limits_(limits) {}

  RtfDocument Parse() {
    // The size limit and the "{\rtf" header are checked before any byte is parsed.
    if (data_.size() > limits_.maxInputBytes) throw ERtfError("RTF file is too large");
    if (data_.substr(0, 5) != "{\\rtf") throw ERtfError("Not an RTF document");
    while (pos_ < data_.size() && !finished_) ParseNext();
    // A last paragraph without \par is kept only if it has text. After a trailing \par, paragraph_
    // is empty, so no extra empty paragraph appears.
    if (!paragraph_.runs.empty()) EndParagraph();
    return std::move(document_);
  }

private:
  void ParseNext() {
    const char c = data_[pos_++];
    switch (c) {
      case '{': OpenGroup(); break;
      case '}': CloseGroup(); break;
      case '\\': ParseControl(); break;
      // Raw line breaks are layout only; only \par or a backslash before a line break ends a
      // paragraph.
      case '\r':
      case '\n': break;
      default: HandleByte(static_cast<unsigned char>(c)); break;
    }
  }

  void OpenGroup() {
    // The stack size is the nesting depth, so deeply nested input fails here instead of growing
    // the stack without bound.
    if (static_cast<int>(stack_.size()) >= limits_.maxGroupDepth) throw ERtfError("RTF groups are nested too deeply");
    stack_.push_back(state_);
    // Fallback skipping never reaches past a group boundary.
    skipFallback_ = 0;
  }

  void CloseGroup() {
    // A font entry that ends with its closing brace instead of ';' is still recorded.
    if (state_.destination == Destination::FontTable) CommitFont();
    skipFallback_ = 0;
    // An unmatched '}' at the top level ends parsing rather than failing.
    if (stack_.empty()) {
      finished_ = true;
      return;
    }
    state_ = stack_.back();
    stack_.pop_back();
    if (stack_.empty()) finished_ = true;  // the document's outer group has ended
  }

  void ParseControl() {
    if (pos_ >= data_.size()) return;
    const char c = data_[pos_];
    if (IsLetter(c)) {
      ParseControlWord();
      return;
    }
    ++pos_;
    switch (c) {
      case '\'': ParseHexByte(); break;
      case '\\':
      case '{':
      case '}': HandleByte(static_cast<unsigned char>(c)); break;
      case '~': HandleCharacter(0x00A0); break;
      case '_': HandleCharacter(0x2011); break;
      // \* marks an ignorable destination. The rest of the current group is skipped, and the
      // earlier state comes back when the group closes.
      case '*': state_.destination = Destination::Skip; break;
      case '\r':
      case '\n': HandleControlWord("par", std::nullopt); break;
      default: CountFallback(); break;  // \- and unknown symbols carry no text
    }
  }

  void ParseControlWord() {
    const size_t start = pos_;
    while (pos_ < data_.size() && IsLetter(data_[pos_])) {
      // Checked before each letter is taken, so a 33rd letter throws while 32 letters pass.
      if (pos_ - start >= kMaxControlWordLength) throw ERtfError("RTF control word is too long");
      ++pos_;
    }
    const std::string_view word = data_.substr(start, pos_ - start);
    const std::optional<int> parameter = ParseParameter();
    // One space after a control word is its delimiter and is consumed; any further spaces are
    // text.
    if (pos_ < data_.size() && data_[pos_] == ' ') ++pos_;
    HandleControlWord(word, parameter);
  }

  std::optional<int> ParseParameter() {
    // A '-' is a sign only when a digit follows: "\fs-5" yields -5.
    const bool negative = pos_ + 1 < data_.size() && data_[pos_] == '-' && IsDigit(data_[pos_ + 1]);
    if (negative) ++pos_;
    if (pos_ >= data_.size() || !IsDigit(data_[pos_])) return std::nullopt;
    std::int64_t value = 0;
    int digits = 0;
    while (pos_ < data_.size() && IsDigit(data_[pos_])) {
      if (++digits > kMaxParameterDigits) throw ERtfError("RTF number is too long");
      value = value * 10 + (data_[pos_++] - '0');
    }
    if (negative) value = -value;
    // For example, "\cf3000000000" has only 10 digits but exceeds INT32_MAX, so it throws.
    if (value < INT32_MIN || value > INT32_MAX) throw ERtfError("RTF number is out of range");
    return static_cast<int>(value);
  }

  void ParseHexByte() {
    // Both hex digits must be present. \'e9 yields the byte 0xe9, which HandleByte then decodes in
    // the current code page.
    if (pos_ + 2 > data_.size()) throw ERtfError("RTF hexadecimal escape is cut short");
    const int high = HexValue(data_[pos_]);
    const int low = HexValue(data_[pos_ + 1]);
    if (high < 0 || low < 0) throw ERtfError("RTF hexadecimal escape is malformed");
    pos_ += 2;
    HandleByte(static_cast<unsigned char>(high * 16 + low));
  }

  void HandleControlWord(std::string_view word, std::optional<int> parameter) {
    // \bin is honoured even inside skipped destinations, because its raw bytes would otherwise be
    // parsed as RTF syntax.
    if (word == "bin") {
      SkipBinary(parameter.value_or(0));
      return;
    }
    if (state_.destination == Destination::Skip) return;
    // Destination words are checked first, so a table or skipped destination can be entered from
    // any destination except Skip.
    if (HandleDestinationWord(word)) return;
    switch (state_.destination) {
      case Destination::FontTable: HandleFontTableWord(word, parameter); return;
      case Destination::ColorTable: HandleColorTableWord(word, parameter); return;
      default: break;
    }
    if (word == "u") {
      HandleUnicode(parameter.value_or(0));
      return;
    }
    if (CountFallback()) return;
    if (HandleDocumentWord(word, parameter)) return;
    if (HandleParagraphWord(word)) return;
    if (HandleCharacterWord(word, parameter)) return;
    if (auto named = NamedCharacter(word)) HandleCharacter(*named);
  }

  bool HandleDestinationWord(std::string_view word) {
    if (word == "fonttbl") {
      state_.destination = Destination::FontTable;
    } else if (word == "colortbl") {
      state_.destination = Destination::ColorTable;
    } else if (SkippedDestinations().count(word)) {
      state_.destination = Destination::Skip;
    } else {
      return false;
    }
    return true;
  }

  bool HandleDocumentWord(std::string_view word, std::optional<int> parameter) {
    if (word == "ansicpg" && parameter) {
      // An unknown \ansicpg falls back to 1252 instead of failing.
      documentCodePage_ = IsKnownCodePage(*parameter) ? *parameter : kDefaultCodePage;
    } else if (word == "deff" && parameter) {
      defaultFont_ = *parameter;
    } else if (word == "uc" && parameter) {
      state_.unicodeSkip = std::clamp(*parameter, 0, kMaxUnicodeSkip);
    } else {
      return false;
    }
    return true;
  }

  bool HandleParagraphWord(std::string_view word) {
    if (word == "par" || word == "sect" || word == "page" || word == "row") {
      // The paragraph takes the alignment in effect when it ends, not when its text began.
      EndParagraph();
    } else if (word == "pard") {
      state_.alignment = RtfAlignment::Left;
    } else if (word == "ql") {
      state_.alignment = RtfAlignment::Left;
    } else if (word == "qc") {
      state_.alignment = RtfAlignment::Center;
    } else if (word == "qr") {
      state_.alignment = RtfAlignment::Right;
    } else if (word == "qj") {
      state_.alignment = RtfAlignment::Justify;
    } else {
      return false;
    }
    return true;
  }

  bool HandleCharacterWord(std::string_view word, std::optional<int> parameter) {
    // A missing parameter means on: \b turns bold on, \b0 turns it off, and \b2 turns it on.
    const bool on = parameter.value_or(1) != 0;
    RtfCharFormat& chars = state_.chars;
    if (word == "plain") {
      chars = RtfCharFormat{};
      state_.colorIndex = 0;
      state_.fontNumber = -1;
    } else if (word == "b") {
      chars.bold = on;
    } else if (word == "i") {
      chars.italic = on;
    } else if (word == "ul") {
      chars.underline = on;
    } else if (word == "ulnone") {
      chars.underline = false;
    } else if (word == "fs") {
      // A zero or negative size falls back to 24; \fs4000 is capped at 3276.
      const int halfPoints = parameter.value_or(kDefaultHalfPoints);
      chars.halfPoints = halfPoints > 0 ? std::min(halfPoints, kMaxHalfPoints) : kDefaultHalfPoints;
    } else if (word == "cf") {
      state_.colorIndex = parameter.value_or(0);
    } else if (word == "f") {
      state_.fontNumber = parameter.value_or(-1);
    } else {
      return false;
    }
    return true;
  }

  void HandleFontTableWord(std::string_view word, std::optional<int> parameter) {
    if (word == "f" && parameter) {
      // A new \f number first commits the entry before it, for tables that omit ';'.
      CommitFont();
      pendingFontNumber_ = *parameter;
    } else if (word == "fcharset" && parameter) {
      // Charsets without a table leave the entry without a code page, so CommitFont drops it. \cpg
      // and \fcharset overwrite each other in input order.
      if (auto codePage = CodePageOfCharset(*parameter)) pendingFontCodePage_ = *codePage;
    } else if (word == "cpg" && parameter && IsKnownCodePage(*parameter)) {
      pendingFontCodePage_ = *parameter;
    }
  }

  void CommitFont() {
    // An entry is stored only when both its number and a known code page were seen. The pending
    // values are reset either way.
    if (pendingFontNumber_ >= 0 && pendingFontCodePage_ > 0) fontCodePages_[pendingFontNumber_] = pendingFontCodePage_;
    pendingFontNumber_ = -1;
    pendingFontCodePage_ = -1;
  }

  void HandleColorTableWord(std::string_view word, std::optional<int> parameter) {
    // Components are clamped to 0–255, so \red300 gives 255. Words other than \red, \green and
    // \blue leave the entry unmarked.
    const auto component = static_cast<std::uint8_t>(std::clamp(parameter.value_or(0), 0, 255));
    if (word == "red") {
      pendingColor_.red = component;
    } else if (word == "green") {
      pendingColor_.green = component;
    } else if (word == "blue") {
      pendingColor_.blue = component;
    } else {
      return;
    }
    // Marks the entry as explicit. A bare ';' (the usual first entry) stays the automatic colour,
    // while \red0\green0\blue0 is black.
    pendingColorSet_ = true;
  }

  void SkipBinary(int length) {
    // A negative length, or one beyond the remaining bytes, throws instead of moving pos_.
    if (length < 0 || static_cast<size_t>(length) > data_.size() - pos_)
      throw ERtfError("RTF binary data runs past the end");
    pos_ += static_cast<size_t>(length);
  }

  // A \uN character; its ANSI fallback characters that follow are dropped.
  void HandleUnicode(int value) {
    const char32_t unit = value < 0 ? static_cast<char32_t>(value + 65536) : static_cast<char32_t>(value);
    if (value < -32768 || value > 0xFFFF) {
      HandleCharacter(kReplacement);
    } else if (unit >= 0xD800 && unit <= 0xDBFF) {
      // A high surrogate emits nothing yet. HandleCharacter forgets it when the next character is
      // not a low surrogate, so a lone one is dropped.
      pendingHighSurrogate_ = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      const char32_t high = pendingHighSurrogate_;
      pendingHighSurrogate_ = 0;
      // A low surrogate without a pending high one becomes U+FFFD.
      HandleCharacter(high ? 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00) : kReplacement);
    } else {
      HandleCharacter(unit);
    }
    skipFallback_ = state_.unicodeSkip;
  }

  // Drops one fallback character after \uN; true when the current item was such a character.
  bool CountFallback() {
    if (skipFallback_ <= 0) return false;
    --skipFallback_;
    return true;
  }

  void HandleByte(unsigned char byte) {
    if (state_.destination == Destination::FontTable) {
      // Font names are not kept; only ';', which ends the entry, matters.
      if (byte == ';') CommitFont();
      return;
    }
    if (state_.destination == Destination::ColorTable) {
      if (byte == ';') CommitColor();
      return;
    }
    // Fallbacks are counted before control bytes are filtered, so a raw control byte still uses up
    // a fallback slot.
    if (state_.destination == Destination::Skip || CountFallback()) return;
    if (byte < 0x20 && byte != '\t') return;
    // Bytes 0x80 and above go through the font's or the document's code page: under a font
    // declared with \fcharset204, \'e9 is read with the 1251 table.
    HandleCharacter(DecodeByte(CurrentCodePage(), byte));
  }

  void CommitColor() {
    // The colors_ index equals the \cf number, since entry 0 comes from the first ';'. Entries
    // past the cap are dropped, so higher \cf values resolve to no colour.
    if (colors_.size() < kMaxColorTableEntries)
      colors_.push_back(pendingColorSet_ ? std::optional<RtfColor>(pendingColor_) : std::nullopt);
    pendingColor_ = {};
    pendingColorSet_ = false;
  }

  int CurrentCodePage() const {
    // Uses the font set by \f in this group, else \deff. A font without a recorded code page uses
    // the \ansicpg page.
    const int font = state_.fontNumber >= 0 ? state_.fontNumber : defaultFont_;
    auto found = fontCodePages_.find(font);
    return found != fontCodePages_.end() ? found->second : documentCodePage_;
  }

  void HandleCharacter(char32_t ch) {
    if (state_.destination != Destination::Text) return;
    if ((ch < 0x20 && ch != U'\t') || ch == 0x7F) return;  // control characters carry no text here
    if (pendingHighSurrogate_ && !(ch >= 0xDC00 && ch <= 0xDFFF)) pendingHighSurrogate_ = 0;
    RtfCharFormat format = state_.chars;
    // The colour is resolved per character: \cf0, an index past the table or an automatic entry
    // leaves color empty.
    if (state_.colorIndex > 0 && static_cast<size_t>(state_.colorIndex) < colors_.size())
      format.color = colors_[static_cast<size_t>(state_.colorIndex)];
    // Consecutive characters with an equal format extend the last run; any change in format starts
    // a new run.
    if (paragraph_.runs.empty() || !(paragraph_.runs.back().format == format))
      paragraph_.runs.push_back(RtfRun{{}, format});
    AppendUtf8(paragraph_.runs.back().text, ch);
  }

  void EndParagraph() {
    paragraph_.alignment = state_.alignment;
    document_.paragraphs.push_back(std::move(paragraph_));
    paragraph_ = {};
  }

  std::string_view data_;
  RtfReadLimits limits_;
  size_t pos_ = 0;
  bool finished_ = false;

  std::vector<GroupState> stack_;
  GroupState state_;
  int skipFallback_ = 0;
  char32_t pendingHighSurrogate_ = 0;

  int documentCodePage_ = kDefaultCodePage;
  // The font number CurrentCodePage uses when the group sets no \f; 0 until \deff says otherwise.
  int defaultFont_ = 0;
  std::map<int, int> fontCodePages_;
  int pendingFontNumber_ = -1;
  int pendingFontCodePage_ = -1;
  std::vector<std::optional<RtfColor>> colors_;
  RtfColor pendingColor_;
  bool pendingColorSet_ = false;

  RtfDocument document_;
  RtfParagraph paragraph_;
};

}  // namespace

RtfDocument ReadRtf(std::string_view data, const RtfReadLimits& limits) { return RtfParser(data, limits).Parse(); }

}  // namespace zelvik::rtf
