#pragma once

// Trees of real files under the test HOME for the disk tests.

#include "tests/support/TestEnv.h"

#include <QDir>
#include <QString>

namespace tavrin::test {

// A folder holding `kilobytes` of data in one file.
inline void fill(const QString& folder, int kilobytes)
{
    QDir().mkpath(folder);
    writeFile(folder + QStringLiteral("/data.bin"), QByteArray(kilobytes * 1024, 'x'));
}

} // namespace tavrin::test
