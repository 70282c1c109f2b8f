// Reads little-endian doubles from a file and prints the statistics of them, one figure a
// line, for the comparison with numpy (check_against_numpy.py).
#include "platform/core/FormatGeneral.h"
#include "stats/core/StatsComputation.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Without a precision, std::to_chars writes the shortest text that reads back as the same double,
// so the comparison loses no digits. It adds no terminating null, hence the length given to
// printf.
void print(const char* name, double v)
{
    std::array<char, 64> buffer {};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    std::printf("%s %.*s\n", name, int(end.ptr - buffer.data()), buffer.data());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s values.bin reference\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // The division drops a trailing part of a double: 20 bytes give 2 values, and the copy below
    // takes 16 bytes.
    std::vector<double> values(bytes.size() / sizeof(double));
    // Copying the bytes into real doubles avoids reading the char buffer through a double pointer,
    // which alignment and aliasing rules forbid.
    std::copy(bytes.begin(), bytes.begin() + std::ptrdiff_t(values.size() * sizeof(double)),
        reinterpret_cast<char*>(values.data()));
    // Also met when the file cannot be opened. It must come before minmax_element, whose iterators
    // could not be dereferenced for an empty range.
    if (values.empty())
        return 2;
    const std::string referenceText = argv[2];
    double reference = 0;
    std::from_chars(referenceText.data(), referenceText.data() + referenceText.size(), reference);

    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    const stats::Histogram h = stats::histogram(values, *lo, *hi);
    const stats::Summary s = stats::summarise(values, reference);
    print("mean", s.mean);
    print("sd", s.standardDeviation);
    print("p5", s.percentile5);
    print("p95", s.percentile95);
    print("share85", s.share85To110);
    print("share90", s.share90To110);
    // The text_ lines show the same figures as formatGeneral words them, so the wording can be
    // compared as well as the number.
    std::printf("text_mean %s\n", platform::formatGeneral(s.mean, 6, 2).c_str());
    std::printf("text_sd %s\n", platform::formatGeneral(s.standardDeviation, 6, 2).c_str());
    std::printf("text_p5 %s\n", platform::formatGeneral(s.percentile5, 4, 1).c_str());
    std::printf("text_p95 %s\n", platform::formatGeneral(s.percentile95, 4, 1).c_str());
    std::printf("text_share85 %s\n", platform::formatGeneral(s.share85To110, 4, 2).c_str());
    print("width", h.width);
    // Each bar gives a bar_x line and then its bar_count line; only this order ties the two
    // together.
    for (const stats::Bar& b : h.bars) {
        print("bar_x", b.x);
        std::printf("bar_count %lld\n", static_cast<long long>(b.count));
    }
    return 0;
}
