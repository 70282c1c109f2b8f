// The Help menu's Readme, License Agreement and Manual open their files beside the program
// with the desktop's application, or say which file is missing; the manual is the one of the
// language the messages are shown in.
#include "OpenLogMainWindowTest.h"

#include "TestPaths.h"
#include "app/PageFileCommands.h"
#include "app/ProgramInfo.h"
#include "logfile/FileAccess.h"

#include <QAction>
#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Gives the full path, as text, of a file named relative to the program's folder. The fixture
// creates files at this path and the tests expect the same path in messages and URLs, so both
// sides must go through this one function.
QString Beside(const QString& relative)
{
    return QString::fromStdString(ExeRelativePath(relative.toStdString()).string());
}

class HelpCommandsTest : public OpenLogMainWindowTest {
protected:
    HelpCommandsTest()
    {
        // The opened URL is only recorded, so no desktop application starts; returning true
        // reports the opening as successful.
        files.OpenUrl = [this](const QUrl& url) {
            opened.append(url);
            return true;
        };
        files.ShowError = [this](const QString& text) { errors.append(text); };
    }
    ~HelpCommandsTest() override
    {
        // A file left behind would break the half of a later test that needs it missing.
        for (const QString& path : made)
            QFile::remove(path);
        // The folder made by mkpath is not in the list, so it is removed as a whole.
        QDir(Beside(QStringLiteral("manuals"))).removeRecursively();
        LanguageCode = QStringLiteral("en");
    }

    // Creates an empty file, and its folder if needed. The path is listed only once the file is
    // open. A failed assertion leaves just this helper; the test itself goes on.
    void make(const QString& relative)
    {
        const QString path = Beside(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        made.append(path);
    }

    PageFileCommands files { window, logs };
    QList<QUrl> opened;
    QStringList errors;
    QStringList made;
};

} // namespace

TEST_F(HelpCommandsTest, EachItemOpensItsFileOrNamesTheMissingOne)
{
    LanguageCode = QStringLiteral("en");
    const struct {
        QAction* item;
        const char* file;
    } items[] = { { window.HelpContents, "Readme.txt" }, { window.LicenseAgreement, "EULA.txt" },
        { window.Manual1, "manuals/Lumarix-en.pdf" } };
    // Each item is triggered twice: without its file, which must give one error and open nothing,
    // then with it, which must give no error and one URL.
    for (const auto& [item, file] : items) {
        SCOPED_TRACE(file);
        const QString path = Beside(QString::fromLatin1(file));
        opened.clear();
        errors.clear();
        item->trigger();
        EXPECT_TRUE(opened.isEmpty());
        ASSERT_EQ(errors.size(), 1);
        // The path must be the whole last line of the message, hence the newline before it.
        EXPECT_TRUE(errors[0].endsWith(QLatin1Char('\n') + path)) << errors[0].toStdString();

        make(QString::fromLatin1(file));
        errors.clear();
        item->trigger();
        EXPECT_TRUE(errors.isEmpty());
        EXPECT_EQ(opened, QList<QUrl> { QUrl::fromLocalFile(path) });
    }
}

TEST_F(HelpCommandsTest, ManualFollowsTheLanguageOfTheMessages)
{
    // Both manuals exist, so the one opened shows the choice of language and not a fallback.
    make(QStringLiteral("manuals/Lumarix-en.pdf"));
    make(QStringLiteral("manuals/Lumarix-de.pdf"));
    // German messages on a desktop whose locale is not German (the process keeps the
    // catalogue it has read, so English is not asked for afterwards).
    const GermanMessages german { QStringLiteral(LUMARIX_PROGRAM_LOCALE_DIR) };
    // On a German desktop the test would also pass if the manual followed the desktop's locale.
    ASSERT_FALSE(QLocale().name().startsWith(QLatin1String("de")));
    MainWindowTitle();
    EXPECT_EQ(LanguageCode, QStringLiteral("de"));
    window.Manual1->trigger();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(opened,
        QList<QUrl> { QUrl::fromLocalFile(Beside(QStringLiteral("manuals/Lumarix-de.pdf"))) });
}

TEST_F(HelpCommandsTest, ReadmeFollowsTheLanguageOfTheMessages)
{
    make(QStringLiteral("Readme.txt"));
    make(QStringLiteral("Readme-de.txt"));
    // "de-DE" must find the German file although no file carries the region; "fr", for which no
    // file is made, must get the plain Readme.txt.
    const struct {
        const char* language;
        const char* file;
    } cases[] = { { "de", "Readme-de.txt" }, { "de-DE", "Readme-de.txt" }, { "en", "Readme.txt" },
        { "fr", "Readme.txt" } };
    for (const auto& [language, file] : cases) {
        SCOPED_TRACE(language);
        LanguageCode = QString::fromLatin1(language);
        opened.clear();
        window.HelpContents->trigger();
        EXPECT_TRUE(errors.isEmpty());
        EXPECT_EQ(opened, QList<QUrl> { QUrl::fromLocalFile(Beside(QString::fromLatin1(file))) });
    }
}
