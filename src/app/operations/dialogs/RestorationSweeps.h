#pragma once
// The "&Test" buttons of the restoration dialog: a series of test images, each the observed image
// restored with one value of a parameter over a range, so that the user can compare them side by
// side. The round models sweep the radius field (radius, spread or details), motion blur sweeps
// its lengths.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "processing/restoration/RestorationFilter.h"

namespace pixtrel {

class TLinearBitmap;

// One test image: the settings it is restored with and the title of its document.
struct TSweepStep {
  TRestorationSettings settings;
  std::string title;
};

// The radius label's caption without its accelerator and its colon: "Spread" of "&Spread:".
std::string SweepLabel(const std::string& radiusLabel);

// Steps values From + k (To - From) / (Steps - 1) of the radius field of Settings' model, each
// held as the field holds it (Decimals digits); titled label "=" value ("Spread=2.5").
std::vector<TSweepStep> RadiusSweep(const TRestorationSettings& settings, const std::string& radiusLabel, double from,
                                    double to, int32_t steps, int32_t decimals);

// Motion blur with L = From ... To in every length that is at least 2, titled "Motion blur=" L.
std::vector<TSweepStep> LengthSweep(const TRestorationSettings& settings, int32_t from, int32_t to);

// The length the length sweep starts from by default: the larger length, rounded, within 2 ... 255.
int32_t LengthSweepStart(const TRestorationSettings& settings);

// Shows each step's test image: Observed restored with its settings and Iterations iterations
// from the start. An error ends the series and passes on; the images shown so far stay.
void RunRestorationSweep(const TLinearBitmap& observed, const std::vector<TSweepStep>& steps, int32_t iterations,
                         const std::function<void(TLinearBitmap image, const std::string& title)>& show);

}  // namespace pixtrel
