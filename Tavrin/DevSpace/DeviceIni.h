#pragma once

// The "key=value" files of the Android emulator's devices (NAME.ini beside a device folder,
// config.ini inside it), which name the device's folder and its system images.

#include <QString>

#include <optional>

namespace tavrin::DeviceIni {

// The value of the first line of `key` with a value, blanks and outer slashes trimmed; an
// absolute "path" keeps its leading slash. None when no line gives the key a value.
std::optional<QString> value(const QString& text, const QString& key);

} // namespace tavrin::DeviceIni
