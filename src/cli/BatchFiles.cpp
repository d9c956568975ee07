#include "cli/BatchFiles.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "base/Exceptions.h"

namespace pixtrel::cli {

namespace {

namespace fs = std::filesystem;

struct TFoundInput {
  fs::path path;
  fs::path relative;  // below the folder it was found in (just the name for a file given itself)
  std::string problem;
};

// A folder's files, sorted; a part that cannot be read is reported as a problem of its own.
void WalkFolder(const fs::path& folder, std::vector<TFoundInput>& found) {
  std::error_code error;
  fs::recursive_directory_iterator walk(folder, fs::directory_options::none, error);
  std::vector<TFoundInput> files;
  for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
    std::error_code typeError;
    // A link is an input (to a file, or broken, or a loop: the load says what is wrong), never a
    // folder to walk.
    if (walk->is_directory(typeError) && !walk->is_symlink()) {
      // An unreadable folder: tell, and do not let it stop the walk.
      std::error_code openError;
      fs::directory_iterator probe(walk->path(), openError);
      if (openError) {
        files.push_back({walk->path(), {}, "cannot read the folder - " + SystemErrorMessage(openError.value())});
        walk.disable_recursion_pending();
      }
      continue;
    }
    files.push_back({walk->path(), walk->path().lexically_relative(folder), {}});
  }
  if (error) found.push_back({folder, {}, "cannot read the folder - " + SystemErrorMessage(error.value())});
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
  found.insert(found.end(), files.begin(), files.end());
}

fs::path OutputFor(const TBatchArguments& arguments, const TFoundInput& input) {
  const fs::path folder = arguments.outputFolder.empty()
                              ? input.path.parent_path()
                              : fs::path(arguments.outputFolder) / input.relative.parent_path();
  const std::string extension = arguments.format.empty() ? input.path.extension().string() : "." + arguments.format;
  return folder / (input.path.stem().string() + arguments.suffix + extension);
}

// The same name, or the same file by another name (a link, "..", another spelling).
bool SameFile(const fs::path& a, const fs::path& b) {
  if (a.lexically_normal() == b.lexically_normal()) return true;
  std::error_code errorA, errorB, errorSame;
  const fs::path canonicalA = fs::weakly_canonical(a, errorA), canonicalB = fs::weakly_canonical(b, errorB);
  if (!errorA && !errorB && canonicalA == canonicalB) return true;
  return fs::equivalent(a, b, errorSame);
}

}  // namespace

std::vector<TBatchFile> CollectBatchFiles(const TBatchArguments& arguments) {
  std::vector<TFoundInput> found;
  for (const std::string& input : arguments.inputs) {
    std::error_code error;
    if (fs::is_directory(input, error))
      WalkFolder(input, found);
    else
      found.push_back({input, fs::path(input).filename(), {}});
  }
  std::vector<TBatchFile> files;
  std::map<fs::path, std::string> outputs;  // to the input that claimed it first
  for (const TFoundInput& input : found) {
    TBatchFile file{input.path.string(), {}, input.problem};
    if (file.problem.empty()) {
      const fs::path output = OutputFor(arguments, input);
      file.output = output.string();
      const fs::path key = output.lexically_normal();
      if (SameFile(input.path, output))
        file.problem = "the output would replace the input";
      else if (const auto [claimed, isNew] = outputs.emplace(key, file.input); !isNew)
        file.problem = "the output " + file.output + " is also the output of " + claimed->second;
    }
    files.push_back(std::move(file));
  }
  return files;
}

}  // namespace pixtrel::cli
