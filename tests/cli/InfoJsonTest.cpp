// "pixtrel-cli info --json": every line is JSON that Python's json module reads, and says what
// Pillow sees in the same files.
#include <gtest/gtest.h>

#include <string>

#include "cli/RunCli.h"
#include "support/Files.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::RunCli;
using testing::TRun;

const std::string kData = std::string(PIXTREL_TEST_DATA);

// Reads the JSON lines and holds them against Pillow; prints what differs, or "same".
const char* kCompareWithPillow = R"(
import json, sys
from PIL import Image, ExifTags
problems = []
for line in open(sys.argv[1]):
    info = json.loads(line)
    image = Image.open(info["file"])
    kind = {"L": "gray", "P": "palette", "RGB": "color"}[image.mode]
    if (info["width"], info["height"], info["kind"]) != (*image.size, kind):
        problems.append(f"{info['file']}: {info['width']}x{info['height']} {info['kind']}")
    exif = image.getexif()
    if not exif:
        if info["exif"] is not None: problems.append(f"{info['file']}: exif {info['exif']}")
        continue
    for tag in ("Make", "Model"):
        value = exif.get(next(k for k, v in ExifTags.TAGS.items() if v == tag))
        if info["exif"].get(tag) != value: problems.append(f"{info['file']}: {tag} {info['exif'].get(tag)} {value}")
    gps = exif.get_ifd(0x8825)
    degrees = lambda d: d[0] + d[1] / 60 + d[2] / 3600
    want = (degrees(gps[2]), degrees(gps[4]))
    got = (info["exif"]["GPS"]["latitude"], info["exif"]["GPS"]["longitude"])
    if max(abs(a - b) for a, b in zip(want, got)) > 1e-6: problems.append(f"{info['file']}: GPS {got} {want}")
print("\n".join(problems) or "same")
)";

TEST(InfoJson, LinesAreJsonThatSaysWhatPillowSees) {
  const TRun run = RunCli({"info", "--json", kData + "/cli/snapshot/grey.png", kData + "/cli/snapshot/palette.png",
                           kData + "/cli/snapshot/colour.png", kData + "/jpeg/tagged.jpg", kData + "/jpeg/grey.jpg"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  testing::TempDir dir;
  testing::WriteFileText(dir.File("info.jsonl"), run.out);
  EXPECT_EQ(testing::RunToolWithStatus({"/usr/bin/python3", "-c", kCompareWithPillow, dir.File("info.jsonl")}).output,
            "same\n");
  // What Pillow does not tell: the format, the load's findings.
  EXPECT_NE(run.out.find("\"format\": \"JPEG\", \"fileSize\": 1999, "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"found\": {\"fullWidth\": 61, \"fullHeight\": 45}"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"exif\": null, \"found\": {\"bitsPerPixel\": 4, \"alpha\": false}}\n"), std::string::npos)
      << run.out;
}

TEST(InfoJson, AnUnreadableFileGetsAnErrorLineAndTheOthersTheirs) {
  testing::TempDir dir;
  // A name with a quote, a newline and a byte that is not UTF-8: still one line of valid JSON.
  const std::string odd = dir.File("say \"hi\"\n\xff.png");
  testing::WriteFileText(odd, "not a PNG");
  const TRun run = RunCli({"info", "--json", odd, kData + "/cli/snapshot/grey.png"});
  EXPECT_EQ(run.exitCode, 1);
  const std::string shownName = dir.File("say \\\"hi\\\"\\u000a\\ufffd.png");
  EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1),
            "{\"file\": \"" + shownName + "\", \"error\": \"" + shownName + ": Invalid PNG header\"}\n");
  EXPECT_NE(run.out.find("\n{\"file\": \"" + kData + "/cli/snapshot/grey.png\", \"width\": 37, "), std::string::npos)
      << run.out;
  EXPECT_FALSE(run.err.empty());
  EXPECT_EQ(RunCli({"info", "--json"}).exitCode, 2);
}

}  // namespace
}  // namespace pixtrel
