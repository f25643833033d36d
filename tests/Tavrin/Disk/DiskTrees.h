#pragma once

// Trees of real files under the test HOME for the disk tests.

#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>

namespace tavrin::test {

// A folder holding `kilobytes` of data in one file.
inline void fill(const QString& folder, int kilobytes)
{
    QDir().mkpath(folder);
    writeFile(folder + QStringLiteral("/data.bin"), QByteArray(kilobytes * 1024, 'x'));
}

// A file of `size` ("60M") whose blocks are allocated, so du counts them; false when fallocate
// failed.
inline bool allocated(const QString& path, const QString& size)
{
    QDir().mkpath(QFileInfo(path).path());
    QProcess process;
    process.start(QStringLiteral("fallocate"), {QStringLiteral("-l"), size, path});
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace tavrin::test
