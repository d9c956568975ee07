// The file-association dialog, offscreen, writing into the test's temporary XDG folders: boxes
// start checked for the formats Pixtrel holds, OK applies the choice, and known extensions map
// to the desktop's MIME types while unknown ones get ours.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include "UiTestHelpers.h"
#include "app/ui/shell/AssociateForm.h"

namespace pixtrel {
namespace {

TEST(AssociateForm, ChoicesAreAppliedAndShownCheckedNextTime) {
  std::vector<std::vector<std::string>> commands;
  TXdgAssociations associations(XdgFoldersFromEnvironment(), "/usr/bin/Pixtrel",
                                [&](const std::vector<std::string>& argv) { commands.push_back(argv); });
  const std::vector<TAssociationBox> boxes = AssociationBoxes(
      "Portable Network Graphics (*.png)|*.png|Map/matrix (*.map,*.mat,*.txt,*.csv)|*.map;*.mat;*.txt;*.csv|");
  {
    TAssociateForm form(boxes, associations, false, false);
    ASSERT_EQ(form.Boxes().size(), 4);
    for (QCheckBox* box : form.Boxes()) EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
    form.Boxes()[0]->setChecked(true);  // png
    form.Boxes()[1]->setChecked(true);  // map
    form.accept();
  }
  EXPECT_TRUE(associations.IsAssociated("image/png"));
  EXPECT_TRUE(associations.IsAssociated("application/x-pixtrel-map"));
  EXPECT_FALSE(commands.empty());
  {
    TAssociateForm form(boxes, associations, true, false);
    EXPECT_TRUE(form.Boxes()[0]->isChecked());
    EXPECT_TRUE(form.Boxes()[1]->isChecked());
    EXPECT_FALSE(form.Boxes()[2]->isChecked());
    EXPECT_EQ(form.findChild<QPushButton*>("SkipButton")->text(), "Skip");
    form.findChild<QPushButton*>("DeselectAllButton")->click();
    form.accept();
  }
  EXPECT_FALSE(associations.IsAssociated("image/png"));
  // With one box, "Select all" and "Deselect all" are hidden.
  TAssociateForm single({boxes[0]}, associations, false, true);
  EXPECT_TRUE(single.Boxes()[0]->isChecked());
  EXPECT_TRUE(single.findChild<QPushButton*>("SelectAllButton")->isHidden());
}

TEST(AssociateForm, KnownExtensionsGetTheDesktopsTypesUnknownOnesOurs) {
  EXPECT_EQ(FileTypeForExtension("png", "PNG").mimeType, "image/png");
  EXPECT_FALSE(FileTypeForExtension("png", "PNG").ownType);
  EXPECT_EQ(FileTypeForExtension("jpe", "").mimeType, "image/jpeg");
  const TFileType map = FileTypeForExtension("map", "Map/matrix");
  EXPECT_EQ(map.mimeType, "application/x-pixtrel-map");
  EXPECT_TRUE(map.ownType);
}

}  // namespace
}  // namespace pixtrel
