// The shell's plain rules: recent-file list, command line, hand-over messages, message-dialog
// buttons, file-dialog start, splash logo, and error descriptions.
#include <gtest/gtest.h>

#include <set>

#include "app/shell/CommandLine.h"
#include "app/shell/ErrorReport.h"
#include "app/shell/FileDialogSetup.h"
#include "app/shell/HandOverMessage.h"
#include "app/shell/MessageButtons.h"
#include "app/shell/RecentFileList.h"
#include "app/shell/SplashLogo.h"
#include "base/Exceptions.h"

namespace pixtrel {
namespace {

// Wraps Paths() so that each EXPECT_EQ below compares whole vectors, which checks order and count
// in one step.
std::vector<std::string> Paths(const TRecentFileList& list) { return list.Paths(); }

// Each stored entry ends with a bar. The cases show that a trailing fragment without one is
// dropped, a lone bar yields one empty path, and seven stored entries are cut to the first five.
TEST(RecentFileList, StoredTextSplitsAtEveryBar) {
  const struct {
    const char* stored;
    std::vector<std::string> paths;
  } cases[] = {
      {"a|b|c|", {"a", "b", "c"}},
      {"a|b|c", {"a", "b"}},  // text after the last "|" is ignored
      {"", {}},
      {"|", {""}},
      {"1|2|3|4|5|6|7|", {"1", "2", "3", "4", "5"}},
  };
  for (const auto& c : cases) {
    TRecentFileList list;
    list.LoadFromSetting(c.stored);
    EXPECT_EQ(Paths(list), c.paths) << c.stored;
  }
  // Saving writes the same bar-terminated form, so a list that is loaded and not changed gives
  // back its setting text exactly.
  TRecentFileList list;
  list.LoadFromSetting("a|b|c|");
  EXPECT_EQ(list.SettingText(), "a|b|c|");
}

// Add puts the path first. An existing path moves up without being duplicated: c, a, b. Each new
// path pushes the others down. After d, e and f the order would be f, e, d, c, a, b, so b in sixth
// place is dropped.
TEST(RecentFileList, AddingMovesOrInsertsAndDropsTheSixth) {
  TRecentFileList list;
  list.LoadFromSetting("/p/a|/p/b|/p/c|");
  list.Add("/p/c");
  EXPECT_EQ(Paths(list), (std::vector<std::string>{"/p/c", "/p/a", "/p/b"}));
  for (const char* path : {"/p/d", "/p/e", "/p/f"}) list.Add(path);
  EXPECT_EQ(Paths(list), (std::vector<std::string>{"/p/f", "/p/e", "/p/d", "/p/c", "/p/a"}));
  EXPECT_EQ(list.SettingText(), "/p/f|/p/e|/p/d|/p/c|/p/a|");
}

// Captions number the entries from the end: with two entries, index 0 gets "2" and index 1 gets
// "1". Only the file name is shown, with its "&" doubled as menu captions need, while the hint
// keeps the full path unchanged.
TEST(RecentFileList, CaptionsNumberFromTheEndAndDoubleAmpersands) {
  TRecentFileList list;
  list.LoadFromSetting("/home/u/Tom & Jerry.png|/x/b.bmp|");
  EXPECT_EQ(list.Caption(0), "2 Tom && Jerry.png");
  EXPECT_EQ(list.Caption(1), "1 b.bmp");
  EXPECT_EQ(list.Hint(0), "Open /home/u/Tom & Jerry.png");
  std::set<std::string> existing = {"/x/b.bmp"};
  // IsEnabled asks the given callback rather than the disk, so the test decides what exists; entry
  // 0 is not in the set and comes out disabled.
  auto exists = [&](const std::string& path) { return existing.count(path) > 0; };
  EXPECT_FALSE(list.IsEnabled(0, exists));
  EXPECT_TRUE(list.IsEnabled(1, exists));
}

TEST(CommandLine, EachArgumentIsOneFileJoinedOnlyAsAFallback) {
  using Args = std::vector<std::string>;
  // Only these paths count as existing. The parser checks them through the callback, both to tell
  // a file from an option and to decide whether blank-joined arguments name one file.
  const std::set<std::string> existing = {"/p/a.png", "/p/b.jpg", "/home/u/My Pictures/a.png", "-dash.png",
                                          "/p/x y.png"};
  const auto exists = [&](const std::string& path) { return existing.count(path) > 0; };
  // "*" alone selects languages, but with another argument it is just a file name. "**" selects
  // associations even with more arguments. A help option wins over an earlier file, and an unknown
  // option in any position is a usage error.
  const struct {
    Args arguments;
    TStartMode mode;
    Args files;
  } cases[] = {
      {{}, TStartMode::Normal, {}},
      {{""}, TStartMode::Normal, {}},
      {{"/p/a.png", "/p/b.jpg"}, TStartMode::OpenFiles, {"/p/a.png", "/p/b.jpg"}},
      {{"/p/x y.png"}, TStartMode::OpenFiles, {"/p/x y.png"}},
      // An unquoted name with blanks, split by a script: the joined text names the file.
      {{"/home/u/My", "Pictures/a.png"}, TStartMode::OpenFiles, {"/home/u/My Pictures/a.png"}},
      // Neither each nor all joined exist: each is tried and reported on its own.
      {{"/p/a.png", "/no/such.png"}, TStartMode::OpenFiles, {"/p/a.png", "/no/such.png"}},
      {{"*"}, TStartMode::LanguageSelection, {}},
      {{"*", "x"}, TStartMode::OpenFiles, {"*", "x"}},
      {{"**"}, TStartMode::FileAssociations, {}},
      {{"**", "x"}, TStartMode::FileAssociations, {}},
      {{"--help"}, TStartMode::Help, {}},
      {{"/p/a.png", "-h"}, TStartMode::Help, {}},
      {{"--version"}, TStartMode::Version, {}},
      {{"--frobnicate"}, TStartMode::UsageError, {}},
      {{"-x", "/p/a.png"}, TStartMode::UsageError, {}},
      // An existing file that begins with "-" is a file; after "--" everything is.
      {{"-dash.png"}, TStartMode::OpenFiles, {"-dash.png"}},
      {{"--", "--help", "/p/a.png"}, TStartMode::OpenFiles, {"--help", "/p/a.png"}},
  };
  for (const auto& c : cases) {
    const TCommandLine line = ParseCommandLine(c.arguments, exists);
    EXPECT_EQ(line.mode, c.mode) << JoinArguments(c.arguments);
    EXPECT_EQ(line.files, c.files) << JoinArguments(c.arguments);
  }
  // The error text quotes the unknown option. UsageText is checked only for mentioning --version.
  EXPECT_EQ(ParseCommandLine({"--frobnicate"}, exists).error, "unknown option \"--frobnicate\"");
  EXPECT_NE(UsageText("Pixtrel").find("--version"), std::string::npos);
}

// The names hold Cyrillic, blanks and a newline, so the file-list encoding must survive each of
// these; RequestedFiles turns the decoded request back into names.
TEST(HandOverMessage, FileListsRoundTripAndBadListsAreRefused) {
  const std::vector<std::string> names = {"/a/Мои фото.png", "/b/c d.jpg", "/e\nnewline.bmp"};
  THandOverRequest received;
  ASSERT_EQ(DecodeHandOverRequest(EncodeHandOverRequest({kHandOverFileListId, EncodeFileList(names)}), received),
            THandOverDecode::Complete);
  EXPECT_EQ(RequestedFiles(received), names);
  EXPECT_EQ(RequestedFiles({kHandOverFileId, "/one/file.png"}), std::vector<std::string>{"/one/file.png"});
  // Each of these byte strings is refused as a file list with nullopt rather than an empty or
  // partial vector. An empty single name and the unknown id 3 are refused the same way.
  for (const std::string& bad : {std::string(), std::string("a"), std::string("a\0\0", 3), std::string("\0", 1)})
    EXPECT_EQ(RequestedFiles({kHandOverFileListId, bad}), std::nullopt) << bad;
  EXPECT_EQ(RequestedFiles({kHandOverFileId, ""}), std::nullopt);
  EXPECT_EQ(RequestedFiles({3, "/a.png"}), std::nullopt);
}

TEST(HandOverMessage, RoundTripAndStrictDecoding) {
  const THandOverRequest sent{kHandOverFileId, "/home/u/Мои фото/a b.png"};
  const std::string bytes = EncodeHandOverRequest(sent);
  THandOverRequest received;
  ASSERT_EQ(DecodeHandOverRequest(bytes, received), THandOverDecode::Complete);
  EXPECT_EQ(received.id, kHandOverFileId);
  EXPECT_EQ(received.text, sent.text);
  // Every proper prefix of a valid message, the empty one included, decodes as NeedMore. A reader
  // can therefore append received bytes and retry, while one extra trailing byte makes the whole
  // message Invalid.
  for (size_t cut = 0; cut < bytes.size(); ++cut)
    EXPECT_EQ(DecodeHandOverRequest(bytes.substr(0, cut), received), THandOverDecode::NeedMore) << cut;
  EXPECT_EQ(DecodeHandOverRequest(bytes + "x", received), THandOverDecode::Invalid);
  // A huge announced length is refused before anything is allocated.
  EXPECT_EQ(DecodeHandOverRequest(std::string("\1\0\0\0\xff\xff\xff\xff", 8), received), THandOverDecode::Invalid);
  // A zero byte inside the text is refused when decoding, even though encoding produced it without
  // complaint.
  EXPECT_EQ(DecodeHandOverRequest(EncodeHandOverRequest({1, std::string("a\0b", 3)}), received),
            THandOverDecode::Invalid);
  EXPECT_EQ(DecodeHandOverAnswer(EncodeHandOverAnswer(kHandOverAccepted)), kHandOverAccepted);
  // An answer round-trips through encoding, while three arbitrary bytes do not decode to any
  // answer.
  EXPECT_EQ(DecodeHandOverAnswer("abc"), std::nullopt);
}

TEST(MessageButtons, SetsUsedByTheProgram) {
  // Each row holds a button-set value, the buttons in display order with their results, and the
  // default and cancel indexes. In the Retry/Ignore/Abort row, the flag order does not set the
  // button order, and -1 stands where the set has no Cancel.
  const struct {
    uint16_t set;
    std::vector<std::string> captions;
    std::vector<int> results;
    int default_index, cancel_index;
  } cases[] = {
      {32, {"OK"}, {mrOk}, 0, 0},
      {3, {"&Yes", "&No"}, {mrYes, mrNo}, 0, 1},
      {523, {"&Yes", "&No", "N&o to All", "Cancel"}, {mrYes, mrNo, mrNoToAll, mrCancel}, 0, 3},
      {mbRetry | mbAbort | mbIgnore, {"&Retry", "&Ignore", "&Abort"}, {mrRetry, mrIgnore, mrAbort}, 0, -1},
  };
  for (const auto& c : cases) {
    const TButtonLayout layout = LayoutMessageButtons(c.set);
    std::vector<std::string> captions;
    std::vector<int> results;
    for (const auto& button : layout.buttons) {
      captions.push_back(button.caption);
      results.push_back(button.result);
    }
    EXPECT_EQ(captions, c.captions) << c.set;
    EXPECT_EQ(results, c.results) << c.set;
    EXPECT_EQ(layout.default_index, c.default_index) << c.set;
    EXPECT_EQ(layout.cancel_index, c.cancel_index) << c.set;
  }
  // Confirmation gets its own fixed caption, while Custom falls back to the title passed in.
  EXPECT_EQ(MessageTypeCaption(TMessageType::Confirmation, "Image Pixtrel"), "Confirm");
  EXPECT_EQ(MessageTypeCaption(TMessageType::Custom, "Image Pixtrel"), "Image Pixtrel");
}

// Folder-existence callbacks for the dialog start: every folder exists, or none does.
bool AllFoldersExist(const std::string&) { return true; }
bool NoFolderExists(const std::string&) { return false; }

// OpenDialogStart splits the path at its last slash, and a trailing slash gives an empty name. The
// name is also dropped when its folder does not exist or when it contains a bar.
TEST(FileDialogStart, FolderNameAndFilterChoice) {
  const std::string filter = "Windows bitmap (*.bmp)|*.bmp|PNG image (*.png)|*.png|JPEG|*.jpg;*.jpeg|";
  auto open = OpenDialogStart("/home/u/pics/", AllFoldersExist);
  EXPECT_EQ(open.folder, "/home/u/pics/");
  EXPECT_EQ(open.file_name, "");
  open = OpenDialogStart("/home/u/pics/a.png", AllFoldersExist);
  EXPECT_EQ(open.folder, "/home/u/pics/");
  EXPECT_EQ(open.file_name, "a.png");
  EXPECT_EQ(OpenDialogStart("/gone/a.png", NoFolderExists).file_name, "");
  EXPECT_EQ(OpenDialogStart("/home/u/a|b.png", AllFoldersExist).file_name, "");
  // The save start strips the extension and picks the filter entry that lists it, ignoring case.
  // ".JPEG" matches the third description/pattern pair, index 2 counting from 0. With no extension
  // the index is 0.
  auto save = SaveDialogStart("/home/u/photo.JPEG", filter, AllFoldersExist);
  EXPECT_EQ(save.file_name, "photo");
  EXPECT_EQ(save.filter_index, 2);
  save = SaveDialogStart("/home/u/photo", filter, AllFoldersExist);
  EXPECT_EQ(save.file_name, "photo");
  EXPECT_EQ(save.filter_index, 0);
}

TEST(FileDialogStart, TheChosenFilterDecidesTheExtensionOfATypedName) {
  // Entries count description/pattern pairs from 0, so 0 is bitmap, 1 PNG, 2 JPEG and 3 All; index
  // 7 does not exist.
  const std::string filter = "Windows bitmap (*.bmp)|*.bmp;*.dib|PNG image (*.png)|*.png|JPEG|*.jpg;*.jpeg|All|*.*|";
  const struct {
    const char* typed;
    int entry;
    const char* written;
  } cases[] = {
      {"/p/shot", 1, "/p/shot.png"},                  // no extension: the chosen entry's
      {"/p/shot", 2, "/p/shot.jpg"},                  // its first extension
      {"/p/shot.jpeg", 1, "/p/shot.jpeg"},            // a known one typed wins over the entry
      {"/p/shot.DIB", 1, "/p/shot.DIB"},              // in any case
      {"/p/shot.v2", 1, "/p/shot.v2.png"},            // an unknown one gets the entry's appended
      {"/p/my.pics/shot", 0, "/p/my.pics/shot.bmp"},  // a dot in a folder is no extension
      {"/p/.hidden", 1, "/p/.hidden.png"},
      {"/p/shot", 3, "/p/shot"},  // "*.*" names no extension
      {"/p/shot", 7, "/p/shot"},  // no such entry
  };
  for (const auto& c : cases)
    EXPECT_EQ(SaveNameForFilter(c.typed, filter, c.entry), c.written) << c.typed << " " << c.entry;
}

TEST(SplashLogo, CentreEdgesAndBlueLimit) {
  const auto logo = ComputeSplashLogo();
  ASSERT_EQ(logo.size(), 101u * 101u);
  // Pixels are stored row by row, 101 per row, so (x, y) lies at y * 101 + x.
  auto at = [&](int x, int y) { return logo[static_cast<size_t>(y * 101 + x)]; };
  // Centre: (255 - 90) * 1.6 = 264 -> 255, blue saturated.
  EXPECT_EQ(at(50, 50).red, 255);
  EXPECT_EQ(at(50, 50).blue, 255);
  // Corner: far below zero -> 0, blue 32.
  EXPECT_EQ(at(0, 0).red, 0);
  EXPECT_EQ(at(0, 0).blue, 32);
  // (52, 50): u = 0.04, d = round((255 - 90 e^0.2) * 1.6) = round(232.1...) = 232 -> blue 255.
  EXPECT_EQ(at(52, 50).green, 232);
  EXPECT_EQ(at(52, 50).blue, 255);
  // (60, 50): u = 0.2, d = round((255 - 90 e^0.4472) * 1.6) = 183, blue 215.
  EXPECT_EQ(at(60, 50).red, 183);
  EXPECT_EQ(at(60, 50).blue, 215);
  // (40, 50) is as far left of the centre as (60, 50) is right of it, so its value must match.
  EXPECT_EQ(at(40, 50).red, 183);  // symmetric
}

TEST(ErrorDescription, ClassesMessagesAndMail) {
  // Each row checks the shown message, which gains a closing full stop, and the severity flag. The
  // two arithmetic/list errors and the thrown int are severe, while the format error and
  // out-of-memory are not.
  const struct {
    std::exception_ptr error;
    const char* message;
    bool severe;
  } cases[] = {
      {std::make_exception_ptr(EZeroDivide("Floating point division by zero")), "Floating point division by zero.",
       true},
      {std::make_exception_ptr(EListError("List index out of bounds (5)")), "List index out of bounds (5).", true},
      {std::make_exception_ptr(EUnsupportedFileFormat("Unsupported file format.")), "Unsupported file format.", false},
      {std::make_exception_ptr(std::bad_alloc()), "Out of memory.", false},
      {std::make_exception_ptr(42), "Unknown exception.", true},
  };
  for (const auto& c : cases) {
    TErrorReport report;
    ASSERT_TRUE(DescribeException(c.error, report));
    EXPECT_EQ(report.message, c.message);
    EXPECT_EQ(report.severe, c.severe) << c.message;
  }
  TErrorReport report;
  // EAbort gives false, so no report is shown for it.
  EXPECT_FALSE(DescribeException(std::make_exception_ptr(EAbort()), report));

  // The same report is reused: this call overwrites the previous description before the mail link
  // is built from it.
  DescribeException(std::make_exception_ptr(EInvalidOp("Bad & wrong")), report);
  const std::string url = BugReportMailUrl(report, {"Pixtrel", "0.1", "TMainForm", "TMainForm"});
  // rfind at position 0 checks only the prefix: mailto, the address, then a percent-encoded
  // subject and the start of the body parameter.
  EXPECT_EQ(url.rfind(std::string("mailto:") + kBugReportAddress + "?subject=Kestrova%20Bug%20report&body=", 0), 0u);
  // In the body a blank becomes %20 and "&" becomes %26, so the message's "&" cannot split the
  // link's parameters.
  EXPECT_NE(url.find("Bad%20%26%20wrong."), std::string::npos);
  // The plain body names the application and version, then the message, with lines ended by "\n\r"
  // in that order.
  EXPECT_NE(BugReportBody(report, {"Pixtrel", "0.1", "A", "B"}).find("Application: Pixtrel 0.1\n\rBad & wrong.\n\r"),
            std::string::npos);
}

}  // namespace
}  // namespace pixtrel
