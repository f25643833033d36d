#pragma once

// A path as the program shows it: inside the home folder, from "~".

#include <QString>

namespace tavrin {

// "/home/ada/code" → "~/code" when `home` is "/home/ada"; other paths unchanged.
QString abbreviatedPath(const QString& path, const QString& home);

} // namespace tavrin
