// Runs a fuzz target's entry point over files and folders of inputs, as libFuzzer replays a
// corpus, so that the normal build (which has no libFuzzer) runs every target under its
// sanitizers. Each input also runs cut short and with single bytes changed, in a fixed order,
// so that a seed corpus reaches the refusals as well as the readings.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

constexpr std::size_t kVariants = 8;

std::vector<std::uint8_t> Contents(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

std::size_t Run(const std::vector<std::uint8_t>& input)
{
    // Empty vectors have no storage; the target must still get a valid pointer.
    static const std::uint8_t none = 0;
    LLVMFuzzerTestOneInput(input.empty() ? &none : input.data(), input.size());
    return 1;
}

std::size_t RunWithVariants(const std::vector<std::uint8_t>& input)
{
    std::size_t runs = Run(input);
    for (std::size_t k = 1; k <= kVariants && !input.empty(); ++k) {
        const std::size_t at = input.size() * k / (kVariants + 1);
        runs += Run(std::vector<std::uint8_t>(input.begin(), input.begin() + at));
        std::vector<std::uint8_t> changed = input;
        changed[at] = static_cast<std::uint8_t>(changed[at] ^ (0x80 >> (k % 8)) ^ 0xFF);
        runs += Run(changed);
    }
    return runs;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path = argv[i];
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
        } else if (std::filesystem::is_regular_file(path)) {
            inputs.push_back(path);
        } else {
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
            return 2;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s <input or folder>...\n", argv[0]);
        return 2;
    }
    std::sort(inputs.begin(), inputs.end());
    std::size_t runs = Run({});
    for (const auto& path : inputs)
        runs += RunWithVariants(Contents(path));
    std::printf("%zu inputs from %zu files ran\n", runs, inputs.size());
    return 0;
}
