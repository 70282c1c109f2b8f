// Settings land in the program's own file, with its groups nested as stored paths.
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsStore, UsesTheProgramsFileAndNestedGroups)
{
    const auto root = platform::OpenSettings();
    EXPECT_TRUE(root->fileName().endsWith("/DREXO/Lumarix Classic.conf"))
        << root->fileName().toStdString();

    platform::OpenSettings(platform::ExportKS6250Group)->setValue("Separator", ";");
    EXPECT_EQ(root->value("Export/KS6250/Separator").toString(), ";");
    platform::OpenSettings()->setValue(platform::SerialPortValue, 3);
    // Keys compare by case on Linux: the one spelling is the one that reads back.
    EXPECT_EQ(root->value("Puerto serie").toInt(), 3);
    EXPECT_FALSE(root->contains("Puerto Serie"));
    root->clear();
}

} // namespace
