#pragma once

#include <QString>

namespace tavrin::quillon::qvnversion {

// The kit's version; the SDK version string sent to the service carries the same number.
inline QString current()
{
    return QStringLiteral("2.2.0");
}

} // namespace tavrin::quillon::qvnversion
