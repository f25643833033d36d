/*
 * Checks reads that are held to a byte cap against regular files, links, FIFOs, devices, folders
 * and paths that lead nowhere. Each test builds its entry in a temporary folder with make(), or
 * reads a kernel file, and then looks at the outcome: bytes, a refusal text, or neither when the
 * path is missing. Reads that could hang run on a thread of their own while the test polls for
 * their end. On a timeout the waiting reader is released before the test fails, because the
 * future's destructor would otherwise wait for it.
 */
#include "common/BoundedRead.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavrin;

namespace {

// A new kind needs a case in make() and rows in the data functions that should cover it.
enum class Fixture { regular, linkToRegular, linkToZero, fifo, linkToFifo, folder, missing, danglingLink };

// Makes `name` in `folder` as `fixture` says; a regular file holds `content`.
QString make(const QString& folder, Fixture fixture, const QByteArray& content)
{
    // Both names are fixed, so a folder holds one entry at a time, and a second call in the same
    // folder needs the first entry removed.
    const QString path = folder + QStringLiteral("/entry");
    const QString target = folder + QStringLiteral("/target");
    switch (fixture) {
    case Fixture::regular:
        test::writeFile(path, content);
        break;
    case Fixture::linkToRegular:
        test::writeFile(target, content);
        QFile::link(target, path);
        break;
    // /dev/zero never comes to an end, so a reader that went by end of file alone would not
    // return.
    case Fixture::linkToZero:
        QFile::link(QStringLiteral("/dev/zero"), path);
        break;
    case Fixture::fifo:
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
        break;
    case Fixture::linkToFifo:
        ::mkfifo(QFile::encodeName(target).constData(), 0600);
        QFile::link(target, path);
        break;
    case Fixture::folder:
        QDir().mkpath(path);
        break;
    // Nothing is made, but the path is still returned for the reader to fail on.
    case Fixture::missing:
        break;
    // The target is not created, which is what leaves the link dangling.
    case Fixture::danglingLink:
        QFile::link(target, path);
        break;
    }
    return path;
}

// A FIFO's open waits for a writer when the reader forgets O_NONBLOCK: one opened here lets a
// reader that hangs finish, so that a failing test ends instead of hanging at its exit.
void releaseWaitingReader(const QString& path)
{
    // Opening a FIFO for writing with O_NONBLOCK fails at once when no reader has it open, so this
    // helper can't hang in its turn; the result is then negative and there is nothing to close.
    const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
}

// A read on a thread of its own, through the standard library's future, whose hand-over the
// thread sanitizer follows (a QFuture's goes through Qt's own, unseen, locks).
bool finished(const std::future<files::BoundedRead>& reading)
{
    // A wait of zero only asks for the state, so qWaitFor can call this again and again while it
    // keeps the test's events running.
    return reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace

// QTest carries the column values in QVariant, which needs the type declared; the macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Fixture)

class BoundedReadTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reads_data()
    {
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QStringList>("refusalNames"); // what the refusal must say; none: missing
        const QByteArray ten("0123456789");
        QTest::newRow("regular file") << Fixture::regular << ten << qint64(100) << true << QStringList();
        // The cap is inclusive: ten bytes pass with a cap of 10 and are refused with a cap of 9.
        QTest::newRow("exactly the cap") << Fixture::regular << ten << qint64(10) << true << QStringList();
        QTest::newRow("empty file") << Fixture::regular << QByteArray() << qint64(10) << true << QStringList();
        QTest::newRow("link to a regular file") << Fixture::linkToRegular << ten << qint64(10) << true << QStringList();
        QTest::newRow("one byte past the cap")
            << Fixture::regular << ten << qint64(9) << false << QStringList{u"larger than 9 bytes"_qs};
        QTest::newRow("link past the cap") << Fixture::linkToRegular << ten << qint64(9) << false
                                           << QStringList{u"a link to "_qs, u"/target"_qs, u"larger than"_qs};
        QTest::newRow("link to /dev/zero") << Fixture::linkToZero << QByteArray() << qint64(1 << 20) << false
                                           << QStringList{u"a link to /dev/zero"_qs, u"a device"_qs};
        QTest::newRow("FIFO") << Fixture::fifo << QByteArray() << qint64(100) << false << QStringList{u"a FIFO"_qs};
        QTest::newRow("link to a FIFO") << Fixture::linkToFifo << QByteArray() << qint64(100) << false
                                        << QStringList{u"a link to "_qs, u"/target"_qs, u"a FIFO"_qs};
        QTest::newRow("folder") << Fixture::folder << QByteArray() << qint64(100) << false
                                << QStringList{u"a folder"_qs};
        QTest::newRow("missing") << Fixture::missing << QByteArray() << qint64(100) << false << QStringList();
        // A link whose target doesn't exist counts as missing, not as refused, so it has no names
        // to look for.
        QTest::newRow("dangling link") << Fixture::danglingLink << QByteArray() << qint64(100) << false
                                       << QStringList();
    }
    void reads()
    {
        QFETCH(Fixture, fixture);
        QFETCH(QByteArray, content);
        QFETCH(qint64, cap);
        QFETCH(bool, read);
        QFETCH(QStringList, refusalNames);
        const QTemporaryDir folder;
        const QString path = make(folder.path(), fixture, content);
        // The async policy is needed: a deferred call would start only in get(), and finished()
        // would never see it ready. The lambda copies path and cap, so the thread holds no
        // references to the test's locals.
        std::future<files::BoundedRead> reading = std::async(std::launch::async,
                                                             [path, cap] { return files::readBounded(path, cap); });
        const bool returned = QTest::qWaitFor([&] { return finished(reading); }, 5000);
        // This comes before the check below, which leaves the function when it fails; the future's
        // destructor then joins the thread, and a reader still stuck in open would block it.
        if (!returned)
            releaseWaitingReader(path);
        QVERIFY2(returned, "the reader waits");
        const files::BoundedRead outcome = reading.get();
        // An empty file has bytes that are present but empty, which differs from having none.
        QCOMPARE(outcome.bytes.has_value(), read);
        if (read)
            QCOMPARE(*outcome.bytes, content);
        // Missing means no bytes and no refusal text either, so a caller can tell an absent file
        // from one that was turned down.
        QCOMPARE(outcome.missing(), !read && refusalNames.isEmpty());
        for (const QString& name : refusalNames)
            QVERIFY2(outcome.refusal.contains(name), qPrintable(outcome.refusal));
        if (!refusalNames.isEmpty())
            QVERIFY2(outcome.refusal.startsWith(path), qPrintable(outcome.refusal));
    }

    // Kernel files tell no size: they are read to their end all the same.
    void aFileThatTellsNoSizeIsReadToItsEnd()
    {
        const files::BoundedRead status = files::readBounded(QStringLiteral("/proc/self/status"), 1 << 20);
        QVERIFY2(status.bytes, qPrintable(status.refusal));
        QVERIFY(status.bytes->contains("Pid:"));
    }

    // Nor do they pass the cap for that: a kernel file longer than the cap is refused, not cut.
    void aFileThatTellsNoSizeIsRefusedPastTheCap()
    {
        const files::BoundedRead status = files::readBounded(QStringLiteral("/proc/self/status"), 16);
        // No partial bytes come with a refusal: the first 16 are not handed over.
        QVERIFY(!status.bytes);
        QCOMPARE(status.refusal, QStringLiteral("/proc/self/status is not read: it is larger than 16 bytes"));
    }

    // A reader that refuses links refuses every one, wherever it points, and says where.
    void linksAreRefusedWhenAsked_data()
    {
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<bool>("read");
        QTest::newRow("regular file") << Fixture::regular << true;
        QTest::newRow("link to a regular file") << Fixture::linkToRegular << false;
        QTest::newRow("link to a FIFO") << Fixture::linkToFifo << false;
        QTest::newRow("link to /dev/zero") << Fixture::linkToZero << false;
        QTest::newRow("dangling link") << Fixture::danglingLink << false;
    }
    void linksAreRefusedWhenAsked()
    {
        QFETCH(Fixture, fixture);
        QFETCH(bool, read);
        const QTemporaryDir folder;
        // Two bytes are far below the cap of 100, so size can't be the cause of a refusal here.
        const QString path = make(folder.path(), fixture, "{}");
        const files::BoundedRead outcome = files::readBounded(path, 100, files::Links::refuse);
        QCOMPARE(outcome.bytes.has_value(), read);
        if (read)
            return;
        QVERIFY2(outcome.refusal.startsWith(path + u" is not read: it is a link to "_qs), qPrintable(outcome.refusal));
        QVERIFY2(outcome.refusal.endsWith(u", not followed"_qs), qPrintable(outcome.refusal));
        // notARegularFile() gives the same reason without the path and " is not read: " in front,
        // that is, the text from "it is a link to" up to ", not followed". A change in the wording
        // must keep the two alike.
        QCOMPARE(files::notARegularFile(path), outcome.refusal.mid(path.size() + int(qstrlen(" is not read: "))));
    }

    void headsAndTails_data()
    {
        QTest::addColumn<bool>("tail");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QByteArray>("expected");
        // cut tells whether the file holds more than was returned: 4 of 10 bytes is cut, while
        // asking for 10 or 40 gives the whole file uncut.
        QTest::addColumn<bool>("cut");
        QTest::newRow("head, shorter") << false << qint64(4) << QByteArray("0123") << true;
        QTest::newRow("head, whole") << false << qint64(10) << QByteArray("0123456789") << false;
        QTest::newRow("tail, shorter") << true << qint64(4) << QByteArray("6789") << true;
        QTest::newRow("tail, longer than the file") << true << qint64(40) << QByteArray("0123456789") << false;
    }
    void headsAndTails()
    {
        QFETCH(bool, tail);
        QFETCH(qint64, bytes);
        QFETCH(QByteArray, expected);
        QFETCH(bool, cut);
        const QTemporaryDir folder;
        const QString path = make(folder.path(), Fixture::regular, "0123456789");
        const files::BoundedRead part = tail ? files::readTail(path, bytes) : files::readHead(path, bytes);
        // The comparison is with an optional, so a refused read fails here instead of being
        // dereferenced.
        QCOMPARE(part.bytes, std::optional(expected));
        QCOMPARE(part.cut, cut);
    }

    void headsAndTailsRefuseWhatIsNoFile_data()
    {
        QTest::addColumn<bool>("tail");
        QTest::newRow("head") << false;
        QTest::newRow("tail") << true;
    }
    void headsAndTailsRefuseWhatIsNoFile()
    {
        QFETCH(bool, tail);
        const QTemporaryDir folder;
        // Neither has an end to seek back from or a size to go by, so both readers must refuse by
        // kind.
        for (const Fixture fixture : {Fixture::fifo, Fixture::linkToZero}) {
            const QString path = make(folder.path(), fixture, {});
            std::future<files::BoundedRead> reading = std::async(std::launch::async, [path, tail] {
                return tail ? files::readTail(path, 100) : files::readHead(path, 100);
            });
            const bool returned = QTest::qWaitFor([&] { return finished(reading); }, 5000);
            if (!returned)
                releaseWaitingReader(path);
            QVERIFY2(returned, "the reader waits");
            const files::BoundedRead outcome = reading.get();
            QVERIFY(!outcome.bytes);
            QVERIFY(!outcome.refusal.isEmpty());
            // Both rounds share the folder, and mkfifo and link fail on a name that exists. For a
            // link this removes the link itself, not what it points to.
            QFile::remove(path);
        }
    }
};

TAVRIN_TEST(BoundedReadTest)
#include "BoundedReadTest.moc"
