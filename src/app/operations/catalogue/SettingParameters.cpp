/*
 * Copies one of three settings into a parameter's value when the spec's source names that setting;
 * otherwise it only reports whether the parameter still has to be asked.
 */
#include "app/operations/catalogue/SettingParameters.h"

namespace pixtrel {

bool FillFromSetting(const TParameterSpec& spec, const TSettingParameters& settings, TParameterValues& values) {
  switch (spec.source) {
    case TParameterSource::GammaSetting: values.SetNumber(spec.name, settings.gamma); return true;
    case TParameterSource::RedEyeThresholdSetting: values.SetNumber(spec.name, settings.redEyeThreshold); return true;
    case TParameterSource::LeftButtonColor: values.SetNumber(spec.name, settings.leftButtonColor); return true;
    case TParameterSource::CommandLineOnly: return true;  // the default stands
    case TParameterSource::Prompt: return false;
  }
  // Reached only for a source value not listed above, which is then treated like an asked
  // parameter.
  return false;
}

}  // namespace pixtrel
