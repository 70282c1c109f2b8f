// Program-wide start-up pieces: exceptions that reach the event loop, version texts, the
// unattended run.
#include "AppTestSupport.h"
#include "TestPaths.h"

#include "app/LumarixApplication.h"
#include "app/ProgramInfo.h"
#include "app/TVP.h"
#include "platform/LibraryLoader.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

// A handler's own result passes through unchanged, while one that throws counts as false and
// leaves its text on standard error.
TEST(ProgramStart, ExceptionsFromHandlersAreWrittenToStandardErrorAndDropped)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(DeliverDroppingExceptions([]() -> bool { throw std::runtime_error("broken"); }));
    // An int carries no what() text, so this takes the path that can only report "unknown
    // exception".
    EXPECT_FALSE(DeliverDroppingExceptions([]() -> bool { throw 42; }));
    EXPECT_TRUE(DeliverDroppingExceptions([] { return true; }));
    // Reading the text also ends the capture, so one capture spans all three calls and both texts
    // are looked for in it.
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("broken"), std::string::npos);
    EXPECT_NE(written.find("unknown exception"), std::string::npos);
}

TEST(ProgramStart, LibraryVersionComesFromItsVersionedFileName)
{
    QTemporaryDir libs;
    // The search folder is shared by the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    const QString previous = platform::LibrarySearchFolder();
    platform::SetLibrarySearchFolder(libs.path());
    // The files stay empty, so the version can come from the name alone: the link libDrexo_Q5x.so
    // leads to libDrexo_Q5x.so.1.2.3.4, and what follows ".so." is 1.2.3.4.
    QFile library(libs.filePath("libDrexo_Q5x.so.1.2.3.4"));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.close();
    ASSERT_TRUE(QFile::link(library.fileName(), libs.filePath("libDrexo_Q5x.so")));
    QFile unversioned(libs.filePath("libDrexo_582.so"));
    ASSERT_TRUE(unversioned.open(QIODevice::WriteOnly));
    unversioned.close();

    EXPECT_EQ(FileVersionText("Drexo_Q5x"), "1.2.3.4");
    // A library there, saying nothing of its version, is named rather than shown as 0.0.0.0.
    EXPECT_EQ(FileVersionText("Drexo_582"), "libDrexo_582.so");
    // With no file of that name in the folder, the text falls back to zeros.
    EXPECT_EQ(FileVersionText("NoSuchLibrary"), "0.0.0.0");
    EXPECT_EQ(FileVersionText(ProgramFileName), "Classic 4.6");
    EXPECT_EQ(platform::LoadLibraryByName("NoSuchLibrary"), nullptr);
    platform::SetLibrarySearchFolder(previous);
}

// The built analyser library's file name carries no version (Linux keeps no version resource):
// the About box read "Q56-DLL: 0.0.0.0" beside a Summary that named 1.1.0.12.
TEST(ProgramStart, LibraryVersionIsTheOneTheLibraryGivesOfItself)
{
    const QString previous = platform::LibrarySearchFolder();
    // The folder comes from the built library's path, so the real library is found here.
    platform::SetLibrarySearchFolder(QFileInfo(QStringLiteral(Q5X_LIBRARY_PATH)).absolutePath());
    EXPECT_EQ(FileVersionText("Drexo_Q5x"), "1.1.0.12");
    platform::SetLibrarySearchFolder(previous);
}

TEST(ProgramStart, BatchRunNeedsALogAndTheSwitch)
{
    EXPECT_TRUE(IsBatchRun({ "prog", "a.wzd", "-batch" }));
    EXPECT_FALSE(IsBatchRun({ "prog", "a.wzd" }));
    // The switch alone is not enough: an empty name is no log, and neither is another switch in
    // its place, as in the next case.
    EXPECT_FALSE(IsBatchRun({ "prog", "", "-batch" }));
    EXPECT_FALSE(IsBatchRun({ "prog", "-wifi", "-batch" }));
    // The switch is matched by case.
    EXPECT_FALSE(IsBatchRun({ "prog", "a.wzd", "-Batch" }));
}

TEST_F(MainWindowTest, BatchRunWritesMessagesToStandardError)
{
    TVP window;
    window.BatchMode = true;
    testing::internal::CaptureStderr();
    window.ShowMessage("Can not create TEMP folder.");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Can not create TEMP folder."),
        std::string::npos);
}

TEST_F(MainWindowTest, TitleNamesProgramAndVersion)
{
    TVP window;
    // The version part is the text FileVersionText gives for ProgramFileName, so a new version
    // changes both expectations.
    EXPECT_EQ(window.windowTitle(), "Lumarix Classic 4.6");
}

} // namespace
