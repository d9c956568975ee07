#pragma once
// Running a chain of catalogue operations on one image held in memory, for "pixtrel-cli apply"
// and "pixtrel-cli batch". Each step runs on a fresh document made from the previous step's
// image, as if that image had been saved and opened again, so a chain gives what the same steps
// give one by one through files.
#include <string>
#include <vector>

#include "app/operations/catalogue/CommandRow.h"
#include "cli/ApplyArguments.h"
#include "image/LinearBitmap.h"
#include "image/LoadSaveOptions.h"

namespace pixtrel::cli {

// The catalogue row of every step. Raises UsageError for an unknown operation, a parameter it
// does not have or a value out of range, and for a transform to a map anywhere but alone.
std::vector<const TCommandRow*> FindOperations(const std::vector<TApplyStep>& steps);

// Loads an image as an image window holds it (Indexed8 or Bgr24; a 32-bit image becomes 24-bit).
// Found (when not null) receives what the load found.
TLinearBitmap LoadWindowImage(const std::string& fileName, TLoadFindings* found = nullptr);

// Runs the image operations of rows, with the parameters of steps, in order on image.
void RunImageSteps(const std::vector<TApplyStep>& steps, const std::vector<const TCommandRow*>& rows,
                   const TChainOptions& options, TLinearBitmap& image);

// Loads input, runs the image operations in order and saves output (atomically: a failure
// leaves output as it was), keeping what the input file held besides the pixels.
void ApplyStepsToFile(const std::vector<TApplyStep>& steps, const std::vector<const TCommandRow*>& rows,
                      const TChainOptions& options, const std::string& input, const std::string& output);

}  // namespace pixtrel::cli
