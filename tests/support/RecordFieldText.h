#pragma once
// Every field of a log record as text, for tests that compare two logs record by record.
#include "model/DateTime.h"
#include "model/RecordKinds.h"
#include "model/RecordList.h"

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace test_support {

// Walks every field of a record, arrays element by element, handing each number to
// `sink.scalar(name, value)` (an element's name is empty) and each text to `sink.text(name, a)`.
template<class Sink> struct FieldWalk {
    Sink& sink;

    template<class T> void element(const T& value)
    {
        if constexpr (std::is_arithmetic_v<T>)
            sink.scalar("", value);
        else
            visitFields(value, *this);
    }
    template<class T> void scalar(const char* name, const T& value) { sink.scalar(name, value); }
    template<std::size_t N> void text(const char* name, const std::array<char, N>& value)
    {
        sink.text(name, value);
    }
    template<class A> void bounded(const char*, const A& array)
    {
        for (const auto& value : array)
            element(value);
    }
    template<class A> void unbounded(const char* name, const A& array) { bounded(name, array); }
    void vector(const char* name, const std::vector<float>& values) { bounded(name, values); }
};

// Hands every field of `record` to `sink` (see FieldWalk).
template<class Sink> void WalkFields(const Base& record, Sink& sink)
{
    FieldWalk<Sink> walk { sink };
    withRecordType(
        record.kindTag, [&]<class T>() { visitFields(static_cast<const T&>(record), walk); });
}

// Every field of a log record as text, the time to the millisecond; the extreme value of a
// dip or swell left out when `withExtreme` is false.
struct FieldText {
    std::string out;
    bool withExtreme = true;

    template<class T> void scalar(const char* name, const T& value)
    {
        if (std::string_view(name) == "extremeValue" && !withExtreme)
            return;
        if (std::string_view(name) == "time") {
            const DateTimeParts t = DecodeDateTime(static_cast<double>(value));
            out += "time=" + std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" +
                std::to_string(t.second) + "." + std::to_string(t.millisecond) + " ";
            return;
        }
        std::ostringstream number;
        number.precision(17);
        number << name << "=" << +value << " ";
        out += number.str();
    }
    template<std::size_t N> void text(const char*, const std::array<char, N>& value)
    {
        out += std::string(value.data(), N) + " ";
    }
};

// One record's fields.
inline std::string RecordText(const Base& record, bool withExtremes = true)
{
    FieldText fields { {}, withExtremes };
    WalkFields(record, fields);
    return fields.out;
}

inline std::vector<std::string> LogTexts(const qz::vector& records, bool withExtremes = true)
{
    std::vector<std::string> texts;
    for (std::uint32_t i = 0; i < records.Count(); ++i)
        texts.push_back(RecordText(*records.Get(i), withExtremes));
    return texts;
}

} // namespace test_support
