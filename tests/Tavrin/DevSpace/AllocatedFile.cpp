#include "tests/Tavrin/DevSpace/AllocatedFile.h"

#include "tests/support/TestEnv.h"

#include <QFile>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace tavrin::test {

void allocateFile(const QString& path, qint64 bytes)
{
    writeFile(path, "");
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
    QVERIFY(fd >= 0);
    QCOMPARE(::posix_fallocate(fd, 0, bytes), 0);
    ::close(fd);
}

} // namespace tavrin::test
