// The About box: labels from the version block, the error at creation, and
// which clicks close it.
#include "aboutform.h"
#include "elffile.h"
#include "uiseams.h"
#include "versionblock.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace aerolune;

namespace {

// Each test writes a small ELF file with Exe, hands its path to TAboutForm and reads the labels.
// The error hook is turned aside into errors, so a test can tell a silent creation from one that
// reported something.
class AboutBox : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before a form is made, because the form reports a problem while it is being
        // constructed. The lambda holds this, so TearDown must reset the hook before the fixture
        // goes away.
        Seams().showError = [this](QWidget*, const QString& message) { errors << message; };
    }
    void TearDown() override { ResetSeams(); }

    // Writes an image whose version section holds the given strings, or an image made with no
    // section name and no data when withBlock is false. The counter gives each call in a test a
    // file of its own: exe1, exe2 and so on.
    std::string Exe(const std::vector<std::pair<std::string, std::string>>& strings,
                    bool withBlock = true) {
        TVersionBlockInfo info;
        const std::uint16_t version[4] = {2, 1, 0, 37};
        std::copy(std::begin(version), std::end(version), info.FileVersion);
        info.Strings = strings;
        const std::string path = dir.File("exe" + std::to_string(++count));
        elftest::WriteFile(
            path, withBlock ? elftest::ElfImage(VersionSectionName, BuildVersionBlock(info))
                            : elftest::ElfImage("", {}));
        return path;
    }

    elftest::TempFolder dir;
    int count = 0;
    QStringList errors;
};

} // namespace

TEST_F(AboutBox, ShowsNameAndVersionOfTheExecutable) {
    TAboutForm form(nullptr, Exe({{"CompanyName", "Quorvane"}, {"ProductName", "Aerolune"}}));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(form.windowTitle(), "About");
    EXPECT_EQ(form.size(), QSize(352, 156));
    // Equal minimum and maximum sizes mean the user cannot resize the box.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.nameLabel->text(), "Aerolune");
    EXPECT_EQ(form.versionLabel->text(), "Version: 2.1.0.37");
    EXPECT_TRUE(form.byLineLabel->text().contains("Quorvane"));
    EXPECT_TRUE(form.copyrightLabel->text().contains("Quorvane"));
    EXPECT_TRUE(form.copyrightLabel->text().contains("2026"));
    EXPECT_EQ(form.emblemImage->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(form.nameLabel->font().pixelSize(), 19);
    // The bottom strip takes 32 of the 156 rows and so starts at row 124; the labels below are
    // checked against the area above it.
    EXPECT_EQ(form.bottomBevel->geometry(), QRect(0, 156 - 32, 352, 32));
    // Every component is found by its name.
    for (const char* name :
         {"emblemImage", "nameLabel", "versionLabel", "byLineLabel", "copyrightLabel", "bottomBevel"})
        EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
    // Every label lies inside the form above the separator.
    for (QLabel* label : {form.nameLabel, form.versionLabel, form.byLineLabel, form.copyrightLabel})
        EXPECT_TRUE(QRect(0, 0, 352, 156 - 32).contains(label->geometry()))
            << label->objectName().toStdString();

    // The picture is for a look by eye; whether it could be saved is not checked.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.grab().save(QStringLiteral("/tmp/about.png"));
}

TEST_F(AboutBox, WithoutAVersionBlockKeepsTheDesignTexts) {
    TAboutForm form(nullptr, Exe({}, false));
    // The whole list is compared, so a second message would fail the test as well.
    EXPECT_EQ(errors, QStringList{"No Version Info Available."});
    EXPECT_EQ(form.nameLabel->text(), "Editor");
    // Not a made-up number: the version the program was built as.
    EXPECT_EQ(form.versionLabel->text(), "Version: " AEROLUNE_PROJECT_VERSION);
}

TEST_F(AboutBox, WithoutAProductNameShowsAnEmptyNameAndTheVersion) {
    // A block without a product name is no error: the name becomes empty, while with no block at
    // all the design text "Editor" stays.
    TAboutForm form(nullptr, Exe({{"CompanyName", "Quorvane"}}));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(form.nameLabel->text(), "");
    EXPECT_EQ(form.versionLabel->text(), "Version: 2.1.0.37");
}

TEST_F(AboutBox, OnlyAClickOnTheFreeAreaCloses) {
    TAboutForm form(nullptr, Exe({{"ProductName", "Aerolune"}}));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // The list type is spelled out so that the pointers share the type QWidget*. Position (2, 2)
    // is just inside the corner of each widget.
    for (QWidget* w :
         std::initializer_list<QWidget*>{form.versionLabel, form.nameLabel, form.emblemImage}) {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_TRUE(form.isVisible()) << w->objectName().toStdString();
    }
    // Right of the version text, and between the labels: nothing covers it.
    const QPoint free(300, 70);
    // If a child covered this point, the clicks below would not stand for clicks on the free area.
    ASSERT_EQ(form.childAt(free), nullptr);
    // The right button goes first, while the form is still open; the left click after it hides the
    // form.
    QTest::mouseClick(&form, Qt::RightButton, {}, free);
    EXPECT_TRUE(form.isVisible());
    QTest::mouseClick(&form, Qt::LeftButton, {}, free);
    EXPECT_FALSE(form.isVisible());
    // Closing only hides it; shown again it shows the same texts.
    form.show();
    EXPECT_EQ(form.nameLabel->text(), "Aerolune");
    // Its own button closes it too, whatever the window manager draws.
    ASSERT_TRUE(QRect(0, 156 - 32, 352, 32).contains(form.closeButton->geometry()));
    // With no position given, QTest clicks the centre of the button.
    QTest::mouseClick(form.closeButton, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(AboutBox, ShowsTheVersionEmbeddedInTheViewer) {
    // Tests run in the folder of the executables.
    if (!QFile::exists(QStringLiteral("./aerolune"))) GTEST_SKIP() << "the viewer is not built";
    // The relative path works because of the working folder. The expected version is the one
    // compiled into this test, so a viewer built with another version number fails here.
    TAboutForm form(nullptr, "./aerolune");
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(form.nameLabel->text(), "Aerolune");
    EXPECT_EQ(form.versionLabel->text(), "Version: " AEROLUNE_PROJECT_VERSION);
}
