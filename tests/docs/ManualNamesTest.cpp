// The manual's build holds every name the manual gives against what the program shows: a name
// the program hides, a menu item named without its menu and a message the program never
// writes stop it, each reported with its line, and no manual is written.
#include "DocsTestSupport.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

const char* const kManual = R"(# Names

Press **Show statistics** to see them.

**View > Pages > Voltage and Amps** shows the page **Voltage and Current**.

Open **Voltage and Amps** for the voltages.

The recorder says "Connection broke. Please reset (power on/off) the instrument before
attempting to re-connect" when it stops answering.

The program then says "Download finished".

A code span, `**Not a name**`, names nothing.
)";

} // namespace

TEST(ManualNames, BuildRefusesNamesTheProgramDoesNotShowAndWritesNoManual)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lumarix-names-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path source = folder / "names.md";
    const std::filesystem::path pdf = folder / "names.pdf";
    std::ofstream(source) << kManual;

    int status = 0;
    const std::string report =
        docs_test::Output(std::string("env ASAN_OPTIONS=detect_leaks=0 LOCPATH='") +
                LUMARIX_COMMA_LOCALE_DIR + "' '" + LUMARIX_MANUAL_TOOL + "' en '" +
                source.string() + "' '" + LUMARIX_PROGRAM_LOCALE_DIR + "' '" + LUMARIX_SOURCE_DIR +
                "/locale/lumarix.pot' '" + pdf.string() + "' 2>&1",
            &status);
    EXPECT_NE(status, 0) << report;
    EXPECT_FALSE(std::filesystem::exists(pdf));
    for (const char* refused :
        { ":3: Show statistics:", ":7: Voltage and Amps:", ":12: Download finished:" })
        EXPECT_NE(report.find(refused), std::string::npos) << refused << "\n" << report;
    for (const char* accepted :
        { "View > Pages", "Voltage and Current", "Connection broke", "Not a name" })
        EXPECT_EQ(report.find(accepted), std::string::npos) << accepted << "\n" << report;
    std::filesystem::remove_all(folder);
}
