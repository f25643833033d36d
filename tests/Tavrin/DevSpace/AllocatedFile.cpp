/*
 * Makes files whose size on disk is known without writing their content, and gives a file a second
 * name so that tests can check how shared blocks are counted.
 */
#include "tests/Tavrin/DevSpace/AllocatedFile.h"

#include "tests/support/TestEnv.h"

#include <QFile>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin::test {

void allocateFile(const QString& path, qint64 bytes)
{
    writeFile(path, "");
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
    QVERIFY(fd >= 0);
    // posix_fallocate returns its error number and leaves errno alone, so the result itself is
    // compared.
    QCOMPARE(::posix_fallocate(fd, 0, bytes), 0);
    ::close(fd);
}

qint64 linkAgain(const QString& file, const QString& at)
{
    const QByteArray first = QFile::encodeName(file);
    struct stat status {};
    if (::link(first.constData(), QFile::encodeName(at).constData()) != 0 || ::stat(first.constData(), &status) != 0)
        return -1;
    // st_blocks counts units of 512 bytes, whatever the file system's block size.
    return qint64(status.st_blocks) * 512;
}

void secondLinkRows()
{
    QTest::addColumn<bool>("linkedOutside");
    QTest::newRow("linked from outside") << true;
    QTest::newRow("linked twice inside") << false;
}

} // namespace tavrin::test
