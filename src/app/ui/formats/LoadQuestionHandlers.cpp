#include "app/ui/formats/LoadQuestionHandlers.h"

#include <QCoreApplication>
#include <QThread>

#include "app/ui/dialogs/InputText.h"
#include "app/ui/shell/QtText.h"
#include "formats/ico/ICOLoader.h"
#include "formats/raw/RAWLoader.h"

namespace pixtrel {

namespace {
// Dialogs exist on the GUI thread only; elsewhere a loader takes its default answer.
bool OnGuiThread() { return QCoreApplication::instance() && QThread::currentThread() == qApp->thread(); }
}  // namespace

std::optional<std::string> TLoadQuestionHandlers::THIPSPlaneQuery::InputQuery(const std::string& caption,
                                                                              const std::string& prompt,
                                                                              const std::string& value) {
  if (!OnGuiThread()) return value;
  QString text = ToQt(value);
  if (!InputText(ToQt(caption), ToQt(prompt), text, false, {}, 0, parent_)) return std::nullopt;
  return FromQt(text);
}

std::optional<int32_t> TLoadQuestionHandlers::TIconChoiceOnGuiThread::ChooseIcon(const TIconList& icons,
                                                                                 TColor& transparentColor) {
  if (!OnGuiThread()) return 0;
  return form_.ChooseIcon(icons, transparentColor);
}

bool TLoadQuestionHandlers::TRawSetupOnGuiThread::EditRawSetup(TRawSetupModel& model) {
  if (!OnGuiThread()) return true;
  return form_.EditRawSetup(model);
}

TLoadQuestionHandlers::TLoadQuestionHandlers(TPNGLoadQuestionBoxes::TOpenDocument openDocument, QWidget* parent)
    : png_(std::move(openDocument), parent), hips_(parent) {
  HIPSLoader().Questions = &hips_;
  ICOLoader().Choice = &icons_;
  ICOLoader().SelectMode = TICOLoader::kAskUser;
  RawLoader().Questions = &raw_;
}

TLoadQuestionHandlers::~TLoadQuestionHandlers() {
  // Another main window may have installed its own since.
  if (HIPSLoader().Questions == &hips_) HIPSLoader().Questions = nullptr;
  if (RawLoader().Questions == &raw_) RawLoader().Questions = nullptr;
  if (ICOLoader().Choice == &icons_) {
    ICOLoader().Choice = nullptr;
    ICOLoader().SelectMode = TICOLoader::kTakeFirst;
  }
}

}  // namespace pixtrel
