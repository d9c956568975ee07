// A message box fits its text: a path with a name wider than the box wraps instead of being cut,
// and a short text is left exactly as it was.
#include <gtest/gtest.h>

#include <QLabel>

#include "app/ui/dialogs/MessageForm.h"

namespace pixtrel {
namespace {

TEST(MessageBoxSize, ALongPathWrapsWithinTheLabel) {
  const QString longPath = "Error opening \"/home/u/" + QString(300, 'x') + ".png\" - No such file or directory.";
  TMessageForm form(longPath, TMessageType::Error, LayoutMessageButtons(mbOK), nullptr);
  form.show();
  auto* label = form.findChild<QLabel*>("MessageText");
  ASSERT_NE(label, nullptr);
  // Without break opportunities the label needs the whole name's width and cuts it.
  EXPECT_LE(label->minimumSizeHint().width(), label->maximumWidth());
  EXPECT_EQ(QString(label->text()).remove(QChar(0x200B)), longPath);

  const QString shortText = "Error opening \"/tmp/a.png\" - No such file or directory.";
  TMessageForm plain(shortText, TMessageType::Error, LayoutMessageButtons(mbOK), nullptr);
  EXPECT_EQ(plain.findChild<QLabel*>("MessageText")->text(), shortText);
}

}  // namespace
}  // namespace pixtrel
