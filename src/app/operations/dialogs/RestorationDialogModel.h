#pragma once
// What the restoration dialog decides besides widgets: which controls each filter model shows,
// the texts they carry, and the values the command runs with. The dialog's iterations add up; OK
// runs the command with their total, which gives the bytes the last preview showed (a run of N
// iterations equals the same N in pieces).
#include <cstdint>
#include <string>

#include "app/operations/catalogue/ParameterValues.h"
#include "processing/restoration/RestorationFilter.h"
#include "processing/restoration/SpectrumMatch.h"

namespace pixtrel {

// The controls of one model, as the model box sets them.
struct TRestorationControls {
  bool separablePage = false;      // lengths and the two one-dimensional formulas
  bool separableFormulas = false;  // their formulas can be edited (not generated)
  bool matrixSize = false;         // "Rows:" and "Columns:" can be edited
  bool matrixFormula = false;      // F(r,c,d) shown and editable
  bool radius = false;             // the radius field (radius, spread or details)
  std::string radiusLabel = {};    // "&Radius:", "&Spread:", "&Details:"
  double radiusMinimum = 0;
  bool scaling = false;  // the blind model's scaling field
  bool normalizeEnabled = true;
  bool fileName = false;       // the file name field and "&Browse"
  bool lengthGuesses = false;  // "Guess" beside each length
  bool radiusGuess = false;    // "&Guess" beside the radius
  bool radiusTest = false;     // "&Test": a series over the radius field
  bool lengthTest = false;     // the separable page's "&Test": a series over the lengths
};

TRestorationControls RestorationControlsOf(TRestorationModel model);

// The guess a "Guess" button of Model runs for the radius field.
TParameterGuess RadiusGuessOf(TRestorationModel model);

// The field of the radius row for Model in Settings (radius, spread or details).
double RadiusFieldOf(const TRestorationSettings& settings);
void SetRadiusField(TRestorationSettings& settings, double value);

// The settings the command's defaults describe.
TRestorationSettings DefaultRestorationSettings();
// Values := Settings and the iteration count.
void StoreRestorationValues(const TRestorationSettings& settings, int32_t iterations, TParameterValues& values);

}  // namespace pixtrel
