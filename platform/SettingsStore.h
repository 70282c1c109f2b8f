#pragma once
// The program's settings: QSettings under organisation "DREXO", application "Lumarix Classic"
// (~/.config/DREXO/Lumarix Classic.conf). Value names keep their stored spelling; Linux keys
// compare case-sensitively, so every reader uses the constants below.
#include <QSettings>
#include <QString>

#include <memory>

namespace platform {

inline constexpr char SettingsOrganisation[] = "DREXO";
inline constexpr char SettingsApplication[] = "Lumarix Classic";

// Groups below the program's root.
inline constexpr char ColorGroup[] = "Color";
inline constexpr char ExportGroup[] = "Export";
inline constexpr char ExportKS6250Group[] = "Export/KS6250";

// Values of the root group.
inline constexpr char FixedPortsValue[] = "Puertos fijos"; // text, one port per CR-LF-ended line
inline constexpr char SerialPortValue[] = "Puerto serie"; // number: index in the port selector
inline constexpr char InstrumentTypeValue[] = "Tipo de Instrumento"; // text
// Fixed ports with a KS6250 recorder on them, as FixedPortsValue.
inline constexpr char RecorderPortsValue[] = "KS6250 ports";

// The settings at the root, or inside `group` (for example ExportKS6250Group).
std::unique_ptr<QSettings> OpenSettings(const QString& group = {});

} // namespace platform
