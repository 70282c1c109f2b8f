#include "app/AnalyserExports.h"

#include <array>

namespace analyser {

namespace {

// The port number the program binds its chosen device to; any number of the library's
// range serves, one is enough since one analyser is spoken to at a time.
constexpr int kBoundPort = 1;

constexpr std::array<const char*, 17> kErrorTexts { "No error.", "Comport not selectable.",
    "Comport is already open.", "Not valid baudrate.", "Instrument in off or in GPS mode.",
    "Connected instrument is not a DREXO Q5x.", "Comport is not open.",
    "Instrument is not in LOGGER mode.", "Instrument not in HOLD mode.", "File already exists.",
    "No write access at the specified directory.",
    "A communication error has occurred during the data transport.",
    "The used DLL is not compatible with the data format of the connected instrument.",
    "No file found at specified location.", "Input file does not contain correct data.",
    "Not all data of the input file could be converted to CSV-format.",
    "The connected instrument is a second-generation analyser, which this library does not "
    "support." };

} // namespace

int BindAnalyserPort(QLibrary* library, const QString& devicePath)
{
    auto bind = Export<DrexoQ5x_BindPort_t>(library, "DrexoQ5x_BindPort");
    if (bind == nullptr || devicePath.isEmpty())
        return -1;
    return bind(kBoundPort, devicePath.toLocal8Bit().constData()) == Q5X_OK ? kBoundPort : -1;
}

QString AnalyserErrorText(int code)
{
    if (code >= 0 && static_cast<std::size_t>(code) < kErrorTexts.size())
        return QString::fromLatin1(kErrorTexts[static_cast<std::size_t>(code)]);
    return QStringLiteral("Error code %1.").arg(code);
}

} // namespace analyser
