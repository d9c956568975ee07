#include "app/ui/shell/HandOverInbox.h"

#include <QApplication>
#include <QFileInfo>
#include <exception>
#include <vector>

#include "app/shell/HandOverMessage.h"
#include "app/ui/shell/ErrorHandler.h"
#include "app/ui/shell/QtText.h"
#include "base/Exceptions.h"

namespace pixtrel {

namespace {
// How often a busy window is asked again whether it may open the files now.
constexpr int kRetryMs = 200;

// Only absolute names of plain files: a relative one would be taken from this process's working
// folder, and a pipe or device would never finish loading.
void CheckHandedOverName(const QString& file) {
  const QFileInfo info(file);
  if (!info.isAbsolute()) throw Exception("Error opening \"" + FromQt(file) + "\" - not an absolute path");
  if (!info.isFile()) throw Exception("Error opening \"" + FromQt(file) + "\" - No such file");
}

void ShowErrorsLater(QObject* context, std::vector<std::exception_ptr> errors) {
  if (errors.empty()) return;
  QTimer::singleShot(0, context, [errors = std::move(errors)] {
    for (const std::exception_ptr& error : errors) ShowException(error, "TMainForm");
  });
}
}  // namespace

THandOverInbox::THandOverInbox(TOpenFile openFile, TReady ready, QObject* parent)
    : QObject(parent), openFile_(std::move(openFile)), ready_(std::move(ready)) {
  retry_.setSingleShot(true);
  retry_.setInterval(kRetryMs);
  connect(&retry_, &QTimer::timeout, this, &THandOverInbox::OpenWhenReady);
}

int32_t THandOverInbox::Receive(const QStringList& files) {
  std::vector<std::exception_ptr> errors;
  qsizetype accepted = 0;
  for (const QString& file : files) {
    try {
      CheckHandedOverName(file);
      pending_ << file;
      ++accepted;
    } catch (...) {
      errors.push_back(std::current_exception());
    }
  }
  // The other start waits for the answer: errors are shown, and files opened, after it has gone.
  ShowErrorsLater(this, std::move(errors));
  if (!pending_.isEmpty()) QTimer::singleShot(0, this, &THandOverInbox::OpenWhenReady);
  return files.isEmpty() || accepted < files.size() ? kHandOverDeclined : kHandOverAccepted;
}

bool THandOverInbox::Idle() const {
  return !opening_ && QApplication::activeModalWidget() == nullptr && QApplication::activePopupWidget() == nullptr;
}

void THandOverInbox::OpenWhenReady() {
  if (pending_.isEmpty()) return;
  if (!Idle() || (ready_ && !ready_())) {
    retry_.start();
    return;
  }
  opening_ = true;
  bool anyOpened = false;
  // Files handed over while these open (a question is waiting) join the queue and come next.
  while (!pending_.isEmpty()) {
    const QString file = pending_.takeFirst();
    try {
      openFile_(file);
      anyOpened = true;
    } catch (...) {
      ShowException(std::current_exception(), "TMainForm");
    }
  }
  opening_ = false;
  if (anyOpened) emit FilesOpened();
}

}  // namespace pixtrel
