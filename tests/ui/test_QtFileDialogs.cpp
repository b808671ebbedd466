// The table-file dialogs on screen: where they start, what they offer, and
// that they leave the existence checks and questions to the commands.
#include "ui/QtFileDialogs.h"

#include "files/FileTestSupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace pager {
namespace {

using namespace pager::testing;

struct DialogCase {
    const char* name;
    QFileDialog::AcceptMode mode;
    bool fileExists;
    bool list = false; // the production-list dialog
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class QtFileDialogsTest : public ::testing::TestWithParam<DialogCase> {
protected:
    // Shows the dialog of the case; `answer` acts on it while it is open.
    std::optional<std::string> show(const std::function<void(QFileDialog&)>& answer)
    {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no file dialog is open";
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
                return;
            }
            answer(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        const std::string start = folder.folder().string();
        if (GetParam().list)
            return dialogs.chooseListToOpen(start);
        return GetParam().mode == QFileDialog::AcceptOpen ? dialogs.chooseFileToOpen(start)
                                                          : dialogs.chooseFileToSave(start);
    }

    TempFolder folder;
    QtFileDialogs dialogs;
};

TEST_P(QtFileDialogsTest, StartsInTheFolderWithTheTableFilterAndAsksNothingItself)
{
    const DialogCase& c = GetParam();
    if (c.fileExists)
        writeBytes(folder.path("chosen"), std::vector<Byte>(258, 0));
    const auto chosen = show([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), c.mode);
        EXPECT_EQ(dialog.directory().absolutePath().toStdString(), folder.folder().string());
        EXPECT_EQ(dialog.nameFilters(),
                  QStringList{c.list ? "Production lists (*.csv)" : "Table files (*.tbl)"});
        EXPECT_EQ(dialog.windowTitle(), c.list ? "Open List" : c.mode == QFileDialog::AcceptOpen ? "Open" : "Save As");
        EXPECT_TRUE(dialog.defaultSuffix().isEmpty());
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("chosen"));
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible()) << "no question of the dialog's own";
    });
    EXPECT_EQ(chosen, folder.path("chosen")) << "a name without extension is used as typed";
}

TEST_P(QtFileDialogsTest, CancelChoosesNothing)
{
    EXPECT_EQ(show([](QFileDialog& dialog) { dialog.reject(); }), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, QtFileDialogsTest,
                         ::testing::Values(DialogCase{"open_a_missing_file", QFileDialog::AcceptOpen, false},
                                           DialogCase{"save_a_new_file", QFileDialog::AcceptSave, false},
                                           DialogCase{"save_over_a_file", QFileDialog::AcceptSave, true},
                                           DialogCase{"open_a_list", QFileDialog::AcceptOpen, false, true}),
                         caseName<DialogCase>);

} // namespace
} // namespace pager
