#pragma once
// Shared helpers of the wzd tests: fixture paths, loading, and a byte fingerprint of a record
// (every stored field through the record's field visitation) to compare logs.
#include "logfile/WzdReader.h"
#include "model/LogDocument.h"
#include "model/RecordKinds.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace wzdtest {

constexpr double kT0 = 45000.0; // the generator's first time stamp
constexpr double kMinute = 1.0 / 1440;

inline std::filesystem::path fixture(const std::string& name)
{
    // Tests run by CTest get the variable; one run by hand from the source root finds the tree.
    const char* root = std::getenv("LUMARIX_TEST_DATA");
    const std::filesystem::path data = root
        ? std::filesystem::path(root)
        : std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
    return data / "wzd" / name;
}

// A fresh folder named after the running test, for the files it writes; the caller removes it.
inline std::filesystem::path freshTestFolder(const std::string& prefix)
{
    const auto folder = std::filesystem::temp_directory_path() /
        (prefix + "-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::vector<char> bytesOf(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

inline std::vector<std::uint8_t> tagsOf(const LogDocument& log)
{
    std::vector<std::uint8_t> tags;
    for (std::uint32_t i = 0; i < log.Records.Count(); ++i)
        tags.push_back(log.Records.Get(i)->kindTag);
    return tags;
}

class Fingerprint {
public:
    std::string bytes;

    template<class T> void scalar(const char*, const T& x) { raw(&x, sizeof x); }
    template<class A> void text(const char*, const A& a) { raw(a.data(), a.size()); }
    template<class A> void bounded(const char*, const A& a)
    {
        scalar("", a.size());
        for (const auto& element : a)
            item(element);
    }
    template<class A> void unbounded(const char* name, const A& a) { bounded(name, a); }
    void vector(const char*, const std::vector<float>& v)
    {
        scalar("", v.size());
        raw(v.data(), v.size() * sizeof(float));
    }

private:
    void raw(const void* p, std::size_t n) { bytes.append(static_cast<const char*>(p), n); }
    template<class E> void item(const E& element)
    {
        if constexpr (std::is_arithmetic_v<E>)
            scalar("", element);
        else
            visitFields(element, *this);
    }
};

inline std::string fingerprint(const Base& record)
{
    Fingerprint f;
    withRecordType(
        record.kindTag, [&]<class T>() { visitFields(static_cast<const T&>(record), f); });
    return f.bytes;
}

} // namespace wzdtest
