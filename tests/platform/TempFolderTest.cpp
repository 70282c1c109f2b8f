// The program's temporary folder: private, emptied, removed, and never a way out through a
// symbolic link.
#include "platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::TempFolder;

// Gives each test its own temporary location through TMPDIR, so that the real one stays untouched,
// and a second directory with a file that must survive. Links made by the tests lead to that
// second directory; both directories delete themselves with the fixture.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp_.isValid() && outside_.isValid());
        qputenv("TMPDIR", QFile::encodeName(temp_.path()));
        victim_ = outside_.filePath("keep.txt");
        // The file is closed and its text flushed when this local goes out of scope at the end of
        // SetUp.
        QFile file(victim_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    void TearDown() override { qunsetenv("TMPDIR"); }

    // The parent of the program's folder. The trailing slash has to go first, because path() would
    // otherwise return the folder itself.
    QString UserFolder() const { return QFileInfo(TempFolder::Path().chopped(1)).path(); }

    QTemporaryDir temp_;
    QTemporaryDir outside_;
    QString victim_;
};

TEST_F(TempFolderTest, RecreateEmptiesAndRemoveDeletes)
{
    ASSERT_TRUE(TempFolder::Recreate());
    EXPECT_TRUE(TempFolder::Path().startsWith(temp_.path()));
    EXPECT_TRUE(TempFolder::Path().endsWith('/'));
    QFile leftover(TempFolder::Path() + "Q5xScreen1.bmp");
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    // Qt's flags keep the group's rights in 0x0070 and those of others in 0x0007, so the mask
    // covers everyone but the owner.
    EXPECT_EQ(QFileInfo(UserFolder()).permissions() & 0x0077, 0) << "others may not look in";

    // The leftover file is still there, so this call must empty an existing folder, not just
    // create a missing one.
    ASSERT_TRUE(TempFolder::Recreate());
    EXPECT_TRUE(QDir(TempFolder::Path()).isEmpty());

    TempFolder::Remove();
    EXPECT_FALSE(QFileInfo::exists(TempFolder::Path()));
    TempFolder::Remove(); // a missing folder is no error
}

// The empty user folder stayed in the temporary location after the program closed; one that
// holds what someone else put there stays.
TEST_F(TempFolderTest, RemoveTakesTheUserFolderWhenNothingElseIsInIt)
{
    ASSERT_TRUE(TempFolder::Recreate());
    // Lies beside the program's folder, not in it, so Remove may delete the folder but neither
    // this file nor the parent that holds it.
    QFile other(UserFolder() + "/other.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    TempFolder::Remove();
    EXPECT_FALSE(QFileInfo::exists(TempFolder::Path()));
    EXPECT_TRUE(other.exists());

    ASSERT_TRUE(other.remove());
    // The folder is gone since the first Remove and is made again, so that this time Remove leaves
    // the parent empty and takes it too.
    ASSERT_TRUE(TempFolder::Recreate());
    TempFolder::Remove();
    EXPECT_FALSE(QFileInfo::exists(UserFolder()));
}

TEST_F(TempFolderTest, LinksInsideAreRemovedNotFollowed)
{
    ASSERT_TRUE(TempFolder::Recreate());
    // A removal that descended through this link would delete keep.txt in the other directory.
    ASSERT_TRUE(QFile::link(outside_.path(), TempFolder::Path() + "folder-link"));
    ASSERT_TRUE(QFile::link(victim_, TempFolder::Path() + "file-link"));

    TempFolder::Remove();
    EXPECT_FALSE(QFileInfo::exists(TempFolder::Path()));
    EXPECT_TRUE(QFile::exists(victim_));
}

TEST_F(TempFolderTest, FolderThatIsALinkIsReplacedWithoutTouchingItsTarget)
{
    // Makes only the parent, which leaves the folder's own name free for the link.
    ASSERT_TRUE(QDir().mkpath(UserFolder()));
    // The slash is chopped because the link itself is meant; a POSIX path with a trailing slash
    // resolves to the link's target.
    ASSERT_TRUE(QFile::link(outside_.path(), TempFolder::Path().chopped(1)));

    ASSERT_TRUE(TempFolder::Recreate());
    EXPECT_FALSE(QFileInfo(TempFolder::Path().chopped(1)).isSymLink());
    EXPECT_TRUE(QFile::exists(victim_));
}

TEST_F(TempFolderTest, UserFolderThatIsALinkIsRefused)
{
    // Here the link stands one level higher, so everything the program made or removed below it
    // would lie in the other directory. Recreate must therefore fail, not replace the link.
    ASSERT_TRUE(QFile::link(outside_.path(), UserFolder()));
    // Gives Remove something to delete in the target should it go through the link.
    ASSERT_TRUE(QDir(outside_.path()).mkdir("LumarixDB"));

    EXPECT_FALSE(TempFolder::Recreate());
    TempFolder::Remove();
    EXPECT_TRUE(QFile::exists(victim_));
    EXPECT_TRUE(QFileInfo::exists(outside_.filePath("LumarixDB")));
}

} // namespace
