#pragma once

// Standard Base64 as the application writes it: alphabet A–Z, a–z, 0–9, "+", "/", "=" padding
// required and canonical (unused bits zero), no white space. Throws HelperError with the
// decoder's message on anything else.

#include <QByteArray>
#include <QString>

namespace tavrin::keypad {

QByteArray decodeStrictBase64(const QString& text);

} // namespace tavrin::keypad
