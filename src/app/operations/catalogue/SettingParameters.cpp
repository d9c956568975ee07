#include "app/operations/catalogue/SettingParameters.h"

namespace pixtrel {

bool FillFromSetting(const TParameterSpec& spec, size_t index, const TSettingParameters& settings,
                     TParameterValues& values) {
  switch (spec.source) {
    case TParameterSource::GammaSetting: values.SetNumber(index, settings.gamma); return true;
    case TParameterSource::RedEyeThresholdSetting: values.SetNumber(index, settings.redEyeThreshold); return true;
    case TParameterSource::LeftButtonColor: values.SetNumber(index, settings.leftButtonColor); return true;
    case TParameterSource::CommandLineOnly: return true;  // the default stands
    case TParameterSource::Prompt: return false;
  }
  return false;
}

}  // namespace pixtrel
