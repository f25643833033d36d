#pragma once

#include <QColor>
#include <QString>

namespace tavrin::Color {

// "#1E90FF", " 1e90ff " → that opaque sRGB colour. Everything but letters, marks and digits
// is stripped from both ends; whatever is then not exactly six hexadecimal digits gives the
// system purple. No short form, no alpha.
QColor hex(const QString& text);

// The fallback of hex(): the platform's purple.
QColor systemPurple();

} // namespace tavrin::Color
