#include "app/AnalyserExports.h"

#include "app/Translation.h"

#include <array>

namespace analyser {

namespace {

// The port number the program binds its chosen device to; any number of the library's
// range serves, one is enough since one analyser is spoken to at a time.
constexpr int kBoundPort = 1;

constexpr std::array<const char*, 17> kErrorTexts { N_("No error."), N_("Comport not selectable."),
    N_("Comport is already open."), N_("Not valid baudrate."),
    N_("Instrument in off or in GPS mode."), N_("Connected instrument is not a DREXO Q5x."),
    N_("Comport is not open."), N_("Instrument is not in LOGGER mode."),
    N_("Instrument not in HOLD mode."), N_("File already exists."),
    N_("No write access at the specified directory."),
    N_("A communication error has occurred during the data transport."),
    N_("The used DLL is not compatible with the data format of the connected instrument."),
    N_("No file found at specified location."), N_("Input file does not contain correct data."),
    N_("Not all data of the input file could be converted to CSV-format."),
    N_("The connected instrument is a second-generation analyser, which this library does not "
       "support.") };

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
        return TranslateText(kErrorTexts[static_cast<std::size_t>(code)]);
    return TranslateText("Error code %1.").arg(code);
}

} // namespace analyser
