#pragma once
// The library's exchanges run on a link to the simulated analyser, its clock five times
// faster than the wall clock, with a fresh folder for the files they write.
#include "AnalyserContent.h"
#include "AnalyserSimulator.h"
#include "q5xlib/AnalyserLink.h"
#include "q5xlib/LibraryFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace q5x::test {

class OperationsFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(link_.Bindings().Bind(kPort, sim_.SlavePath()));
        ASSERT_EQ(link_.OpenPort(kPort, 115200), Q5X_OK);
        std::string pattern = (std::filesystem::temp_directory_path() / "q5xopXXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern + "/";
    }
    void TearDown() override
    {
        link_.ClosePort();
        std::filesystem::remove_all(folder_);
    }

    // A new output file in the folder, as the exports create it.
    FilePtr Create(const std::string& name)
    {
        FilePtr file;
        EXPECT_EQ(CreateOutputFile(folder_.c_str(), name.c_str(), file), Q5X_OK);
        return file;
    }
    Bytes Contents(const std::string& name) const
    {
        std::ifstream in(folder_ + name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void Write(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream(folder_ + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }

    static constexpr int kPort = 9;
    AnalyserSimulator sim_;
    AnalyserLink link_ { LinkClock(5) };
    std::string folder_;
};

} // namespace q5x::test
