/*
 * Opens the screen-drawing library on request and returns either a draw function or a failure
 * text, never both. Installing puts the opener, not an open library, into the shared decoder, so
 * nothing is loaded until the decoder calls it.
 */
#include "app/ClampScreenLibrary.h"

#include "app/MainTexts.h"
#include "app/Translation.h"
#include "platform/LibraryLoader.h"

#include <QDir>
#include <QLibrary>

#include <cstdint>
#include <memory>
#include <string_view>

namespace {

using GetScreenBmp = std::uint16_t (*)(int, const std::uint8_t*, std::uint8_t*);

const QString kLibraryName = QStringLiteral("Drexo_582");

// The text, in the user's language, naming the library file the program looks for.
std::string FailureText(std::string_view name)
{
    // The path shown is worked out afresh for the message; a name missing from the label table
    // gives an empty text.
    const QString file = QDir::toNativeSeparators(platform::LibraryPath(kLibraryName));
    for (const MainTexts::LabelEntry& entry : MainTexts::LabelTable())
        if (name == entry.name)
            return TranslateText(entry.text).arg(file).toStdString();
    return {};
}

} // namespace

decoders::ClampScreenLibrary OpenClampScreenLibrary()
{
    decoders::ClampScreenLibrary found;
    std::unique_ptr<QLibrary> loaded = platform::LoadLibraryByName(kLibraryName);
    if (!loaded) {
        // Without the library its function cannot be found either: the user hears both.
        found.failure = FailureText("Cadena582DLLOpen") + "\n" + FailureText("Cadena582DLLGet");
        return found;
    }
    // Deleting a QLibrary does not unload it, so the deleter does that first.
    const std::shared_ptr<QLibrary> library(loaded.release(), [](QLibrary* unused) {
        unused->unload();
        delete unused;
    });
    const auto draw = reinterpret_cast<GetScreenBmp>(library->resolve("_SCRN_GetScreenBmp"));
    if (!draw) {
        found.failure = FailureText("Cadena582DLLGet");
        return found;
    }
    found.draw = [draw](const std::uint8_t* screen, std::uint8_t* bitmap) {
        return draw(0, screen, bitmap);
    };
    // The draw pointer leads into the library's code, so the library must stay loaded as long as
    // draw may be called; keep holds it.
    found.keep = library;
    return found;
}

void InstallClampMeterDecoder()
{
    decoders::ClampMeterDecoder& decoder = decoders::ClampMeterDecoder::installed();
    decoder.openScreenLibrary = OpenClampScreenLibrary;
    // Translated once, here, so the user's language must be set before this runs.
    decoder.incompleteText = TranslateText(N_("The download was incomplete: the new log holds "
                                              "the records that arrived whole."))
                                 .toStdString();
}
