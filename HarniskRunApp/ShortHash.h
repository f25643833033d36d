#pragma once

// The kit's short stable hash: 32-bit FNV-1a over the UTF-8 bytes, in lower-case hexadecimal
// without leading zeros, filled to eight characters with "0" appended at the end (so 255 reads
// "ff000000"). Stored reports and queue entries carry it; it must not change.

#include <QString>

namespace tavrin::runapp {

QString shortStableHash(const QString& text);

} // namespace tavrin::runapp
