// Writes small valid logger images, one per mode group and wiring, as a fuzzing corpus:
//   logger6280_seeds DIR
#include "LoggerImageBuilder.h"
#include "model/MapaDeBits.h"

#include <cstdio>
#include <string>

// Builds one image per listed mode, each from a fresh builder with three records, a thumbnail and,
// in modes 4 and 5, four curve pieces, and writes it to DIR as mode0.img, mode1.img and so on. DIR
// must already exist, since opening a file creates no folder. The first file that cannot be opened
// ends the run with 1; the earlier ones stay.
int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const int modes[] = { 0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13 };
    for (int mode : modes) {
        loggertest::LoggerImageBuilder builder;
        builder.settings.applicationMode = static_cast<std::int16_t>(mode);
        // Keeps the wiring within 0 to 2: mode 11 gets 2, mode 12 gets 0.
        builder.settings.wiring = static_cast<std::int16_t>(mode % 3);
        for (int n = 0; n < 3; ++n)
            builder.records.push_back(
                loggertest::Record(mode, loggertest::Time(9, 3, 4, 10, 0, n)));
        if (mode == 4 || mode == 5)
            for (int n = 0; n < 4; ++n)
                builder.curvePieces.push_back(
                    loggertest::Bytes(decoders::LoggerCurvePieceSize(mode), 0xF0));
        builder.thumbnails.push_back(builder.Screen(loggertest::Time(9, 3, 4, 10, 0, 0)));
        const loggertest::Bytes image = builder.Build();
        const std::string path = std::string(argv[1]) + "/mode" + std::to_string(mode) + ".img";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            return 1;
        std::fwrite(image.data(), 1, image.size(), file);
        std::fclose(file);
    }
    return 0;
}
