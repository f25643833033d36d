#include "common/DirectoryEntries.h"
#include "common/FileDescriptor.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <array>

#include <fcntl.h>

using namespace tavrin;
using Listed = directoryEntries::Listed;

Q_DECLARE_METATYPE(Listed)

// A listing straight from the kernel tells a whole listing from one the visitor stopped and from
// one the kernel refused: a walk that takes a refused listing for a whole one misses what it holds.
class DirectoryEntriesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachListingSaysHowItEnded_data()
    {
        QTest::addColumn<QString>("opened"); // relative to the folder; empty: the folder itself
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("stopAfter"); // entries handed over before the visitor stops; -1: never
        QTest::addColumn<Listed>("listed");
        QTest::addColumn<int>("handed");
        QTest::newRow("every entry") << QString() << int(O_RDONLY | O_DIRECTORY) << -1 << Listed::whole << 3;
        QTest::newRow("stopped by the visitor")
            << QString() << int(O_RDONLY | O_DIRECTORY) << 1 << Listed::stopped << 1;
        QTest::newRow("an empty folder") << u"empty"_qs << int(O_RDONLY | O_DIRECTORY) << -1 << Listed::whole << 0;
        // The kernel refuses to list a file and a path descriptor.
        QTest::newRow("a file, not a folder") << u"file"_qs << int(O_RDONLY) << -1 << Listed::failed << 0;
        QTest::newRow("a path descriptor") << QString() << int(O_PATH | O_DIRECTORY) << -1 << Listed::failed << 0;
    }
    void eachListingSaysHowItEnded()
    {
        QFETCH(QString, opened);
        QFETCH(int, flags);
        QFETCH(int, stopAfter);
        QFETCH(Listed, listed);
        QFETCH(int, handed);
        const QTemporaryDir dir;
        test::writeFile(dir.path() + u"/file"_qs, "x");
        test::writeFile(dir.path() + u"/two\nlines"_qs, "x");
        QVERIFY(QDir(dir.path()).mkdir(u"empty"_qs));
        const QString path = opened.isEmpty() ? dir.path() : dir.path() + u'/' + opened;
        const FileDescriptor folder(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC));
        QVERIFY(folder.isOpen());
        alignas(dirent64) std::array<char, 512> buffer; // filled by the kernel
        QSet<QByteArray> names;
        const Listed result = directoryEntries::each(folder.get(), buffer, [&](const dirent64& entry) {
            names.insert(QByteArray(entry.d_name));
            return stopAfter < 0 || names.size() < stopAfter;
        });
        QCOMPARE(result, listed);
        QCOMPARE(names.size(), handed);
        if (listed == Listed::whole && handed == 3)
            QCOMPARE(names, (QSet<QByteArray>{"file", "two\nlines", "empty"}));
    }

    // A descriptor that names nothing is refused as well.
    void aClosedDescriptorFails()
    {
        alignas(dirent64) std::array<char, 512> buffer; // filled by the kernel
        int handed = 0;
        QCOMPARE(directoryEntries::each(-1, buffer, [&](const dirent64&) { return ++handed > 0; }), Listed::failed);
        QCOMPARE(handed, 0);
    }
};

TAVRIN_TEST(DirectoryEntriesTest)
#include "DirectoryEntriesTest.moc"
