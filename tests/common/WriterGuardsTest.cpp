#include "common/AtomicFile.h"
#include "common/BoundedRead.h"
#include "common/FileDescriptor.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavrin;

namespace {

// The moment every copy below is named for: its name is known before the copy is made.
const QDateTime copyClock = QDateTime::fromSecsSinceEpoch(1767225600, QTimeZone::utc());

QString copyName(const QString& path)
{
    return path + ".unreadable-" + QString::number(copyClock.toSecsSinceEpoch());
}

} // namespace

// The guards of the one writer and of the copy aside that no other test holds: each case
// fails when its guard is taken out.
class WriterGuardsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A file that stays unreadable is kept aside once: only an earlier copy holding the very same
    // bytes stands for a new one, never one that merely has their size.
    void anEarlierCopyStandsOnlyForTheSameBytes_data()
    {
        QTest::addColumn<QByteArray>("earlier");
        QTest::addColumn<bool>("reused");
        QTest::newRow("the same bytes") << QByteArray("{broken") << true;
        QTest::newRow("other bytes of the same size") << QByteArray("{brokex") << false;
        QTest::newRow("other bytes of another size") << QByteArray("{broke") << false;
    }
    void anEarlierCopyStandsOnlyForTheSameBytes()
    {
        QFETCH(QByteArray, earlier);
        QFETCH(bool, reused);
        const QString folder = test::homeDir() + "/once/" + QTest::currentDataTag();
        const QString path = folder + "/goals.json";
        test::writeFile(path, "{broken");
        const QString earlierCopy = path + ".unreadable-1000000000";
        test::writeFile(earlierCopy, earlier);
        const Result<QString> copy = files::copyAsideOnce(path, files::AsideStamp::unixSeconds, copyClock,
                                                          files::Uncopyable::leaveInPlace);
        QVERIFY2(copy, qPrintable(copy.error()));
        QCOMPARE(*copy, reused ? earlierCopy : copyName(path));
        QCOMPARE(test::readFile(*copy), QByteArray("{broken"));
        QCOMPARE(test::readFile(earlierCopy), earlier);
        QCOMPARE(test::readFile(path), QByteArray("{broken"));
    }

    // A copy never takes a name in use, not even one that only a dangling link holds: what stood
    // there stays as it was, and nothing is made where a link there points.
    void aCopyTakesNoNameInUse_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("a file") << "file";
        QTest::newRow("a dangling link") << "dangling";
        QTest::newRow("a link to a file") << "link";
    }
    void aCopyTakesNoNameInUse()
    {
        QFETCH(QString, planted);
        const QString folder = test::homeDir() + "/taken/" + QTest::currentDataTag();
        const QString path = folder + "/todos.json";
        test::writeFile(path, "[nope");
        const QString taken = copyName(path);
        const QString elsewhere = test::homeDir() + "/taken-target-" + QTest::currentDataTag();
        if (planted == "file")
            test::writeFile(taken, "an earlier copy");
        if (planted == "link")
            test::writeFile(elsewhere, "the user's");
        if (planted != "file")
            QVERIFY(QFile::link(elsewhere, taken));
        const Result<QString> copy = files::copyAside(path, files::AsideStamp::unixSeconds, copyClock);
        QVERIFY2(copy, qPrintable(copy.error()));
        QCOMPARE(*copy, taken + "-2");
        QCOMPARE(test::readFile(*copy), QByteArray("[nope"));
        QCOMPARE(QFileInfo(taken).isSymLink(), planted != "file");
        if (planted == "file")
            QCOMPARE(test::readFile(taken), QByteArray("an earlier copy"));
        QCOMPARE(QFileInfo::exists(elsewhere), planted == "link");
        if (planted == "link")
            QCOMPARE(test::readFile(elsewhere), QByteArray("the user's"));
    }

    // The copy's cap is that of records: a file past the caps of other kinds is still copied
    // (the file past the records' own cap is renamed aside: FilesTest).
    void aRecordPastTheCapsOfOtherKindsIsCopied()
    {
        const QString path = test::homeDir() + "/large/ledger.json";
        const QByteArray bytes(qsizetype(files::cap::projectFile + 1), 'x');
        test::writeFile(path, bytes);
        const Result<QString> copy = files::copyAside(path, files::AsideStamp::unixSeconds, copyClock);
        QVERIFY2(copy, qPrintable(copy.error()));
        QVERIFY2(QFileInfo(path).isFile(), "the file was renamed, not copied");
        QCOMPARE(QFileInfo(*copy).size(), qint64(bytes.size()));
        QVERIFY(test::readFile(*copy) == bytes);
    }

    // A file its owner made read-only stays as it is, as a write in place would leave it. Root
    // may write any file, so the case runs as an unprivileged user.
    void aFileItsOwnerMadeReadOnlyIsNotReplaced()
    {
        if (::geteuid() == 0) {
            const QString failure = test::failureUnprivileged("WriterGuardsTest", QTest::currentTestFunction());
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            return;
        }
        const QString path = test::homeDir() + "/read-only/settings.json";
        test::writeFile(path, "kept");
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        const Result<void> written = files::writeAtomically(path, "replaced");
        QVERIFY(!written);
        QVERIFY2(written.error().startsWith("cannot write " + path + ": "), qPrintable(written.error()));
        QCOMPARE(test::readFile(path), QByteArray("kept"));
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList{u"settings.json"_qs});
    }

    // A FIFO at an appender's name is refused also while a reader holds it open, when its open
    // would succeed: nothing is written into it.
    void appendingRefusesAFifoThatHasAReader()
    {
        const QString path = test::homeDir() + "/fifo/crash.log";
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        const QByteArray name = QFile::encodeName(path);
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        const FileDescriptor reader(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        QVERIFY(reader.isOpen());
        errno = 0;
        FileDescriptor opened = files::openForAppending(path);
        QVERIFY(!opened.isOpen());
        QCOMPARE(errno, EINVAL);
    }
};

TAVRIN_TEST(WriterGuardsTest)

#include "WriterGuardsTest.moc"
