#include "bench/support/ScratchFolder.h"
#include "tests/support/BindMount.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavrin;
using bench::ScratchFolder;

namespace {

using Command = std::vector<std::string>;

// How long a removal that must finish may take on a busy machine.
constexpr std::chrono::seconds ampleTime{60};

bool exists(const QString& path)
{
    struct stat found {};
    return ::lstat(QFile::encodeName(path).constData(), &found) == 0;
}

void writeFile(const QString& path)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write("data"), qint64(4));
}

// A scratch tree as a benchmark leaves it, with the odd entries a removal must take as they are:
// names with a newline or a leading dash, a FIFO, and a link to a file outside, which must stay.
void makeScratch(const QString& scratch, const QString& outside)
{
    QVERIFY(QDir().mkpath(scratch + QStringLiteral("/deep/er/still")));
    QVERIFY(QDir().mkpath(scratch + QStringLiteral("/-rf")));
    writeFile(scratch + QStringLiteral("/deep/er/still/file"));
    writeFile(scratch + QStringLiteral("/-rf/--"));
    writeFile(scratch + QStringLiteral("/new\nline"));
    QCOMPARE(::mkfifo(QFile::encodeName(scratch + QStringLiteral("/pipe")).constData(), 0600), 0);
    writeFile(outside);
    QVERIFY(QFile::link(outside, scratch + QStringLiteral("/link-out")));
}

Command shell(const char* script, const QStringList& arguments)
{
    Command command{"/bin/sh", "-c", script, "sh"};
    for (const QString& argument : arguments)
        command.push_back(QFile::encodeName(argument).toStdString());
    return command;
}

// Writes a line to `fifo` once a process has it open for reading; false while none has.
bool released(const QString& fifo)
{
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, "go\n", 3) == 3;
    ::close(fd);
    return written;
}

QStringList linesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                          : QStringList();
}

} // namespace

class ScratchFolderTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What the removal gives: the folder gone once a removal ended with it gone; a removal that
    // ends with the folder still there is tried again until the patience is over.
    void theFolderGoesOrTheWaitEnds_data()
    {
        QTest::addColumn<QString>("remover");
        QTest::addColumn<int>("patienceMs");
        QTest::addColumn<bool>("removed");
        QTest::newRow("plain") << QStringLiteral("plain") << int(std::chrono::milliseconds(ampleTime).count()) << true;
        // The first try finds a file a thread had just written and fails; the second removes.
        QTest::newRow("second try") << QStringLiteral("second try") << int(std::chrono::milliseconds(ampleTime).count())
                                    << true;
        QTest::newRow("never removes") << QStringLiteral("never") << 300 << false;
        QTest::newRow("cannot start") << QStringLiteral("missing") << 300 << false;
    }

    void theFolderGoesOrTheWaitEnds()
    {
        QFETCH(QString, remover);
        QFETCH(int, patienceMs);
        QFETCH(bool, removed);
        const QTemporaryDir dir;
        const QString scratch = dir.path() + QStringLiteral("/scratch");
        const QString outside = dir.path() + QStringLiteral("/outside");
        const QString tried = dir.path() + QStringLiteral("/tried");
        makeScratch(scratch, outside);
        const QHash<QString, Command> removers{
            {QStringLiteral("plain"), ScratchFolder::plainRemover()},
            {QStringLiteral("second try"),
             shell("[ -e \"$1\" ] || { : > \"$1\"; exit 1; }; exec rm -rf -- \"$2\"", {tried})},
            {QStringLiteral("never"), {"true"}},
            {QStringLiteral("missing"), {"/nonexistent/remover"}}};

        QElapsedTimer clock;
        clock.start();
        const bool gone = ScratchFolder::removeWithin(scratch, std::chrono::milliseconds(patienceMs),
                                                      removers.value(remover));
        const qint64 waited = clock.elapsed();

        QCOMPARE(gone, removed);
        QCOMPARE(exists(scratch), !removed);
        QVERIFY(exists(outside));
        QCOMPARE(exists(tried), remover == QStringLiteral("second try"));
        // A wait that ends without the folder gone ends with the patience, not long after it.
        if (!removed)
            QVERIFY2(waited < patienceMs + 10'000, qPrintable(QString::number(waited)));
    }

    // A folder of the same file system bind-mounted inside the scratch folder is left as it is:
    // the removal stops at the mount, whose device number is the same as the scratch folder's.
    void aBindMountInsideIsLeftAlone()
    {
        const QTemporaryDir dir;
        const QString scratch = dir.path() + QStringLiteral("/scratch");
        const QString outside = dir.path() + QStringLiteral("/outside");
        QVERIFY(QDir().mkpath(scratch + QStringLiteral("/mounted")));
        QVERIFY(QDir().mkpath(outside));
        writeFile(scratch + QStringLiteral("/file"));
        writeFile(outside + QStringLiteral("/keep"));
        const test::BindMount mount(outside, scratch + QStringLiteral("/mounted"));
        // Mounting needs root (as the tests run in CI); elsewhere the case cannot be set up.
        if (!mount.failure().isEmpty())
            QSKIP(qPrintable(mount.failure()));
        QVERIFY(!ScratchFolder::removeWithin(scratch, std::chrono::milliseconds(1000)));
        QVERIFY(exists(outside + QStringLiteral("/keep")));
        QVERIFY(exists(scratch + QStringLiteral("/mounted/keep")));
        QVERIFY(!exists(scratch + QStringLiteral("/file")));
    }

    // A removal the disk holds up past the patience: the wait ends with the patience, and the
    // removal, in a session of its own and writing nowhere the caller reads, goes on alone and
    // removes the folder once the disk lets it.
    void aHeldRemovalGoesOnAlone()
    {
        const QTemporaryDir dir;
        const QString scratch = dir.path() + QStringLiteral("/scratch");
        const QString outside = dir.path() + QStringLiteral("/outside");
        const QString release = dir.path() + QStringLiteral("/release");
        const QString note = dir.path() + QStringLiteral("/note");
        makeScratch(scratch, outside);
        QCOMPARE(::mkfifo(QFile::encodeName(release).constData(), 0600), 0);
        // Notes its process id, its session and where its errors go, then waits for a line.
        const Command held = shell("{ echo $$; cut -d' ' -f6 /proc/$$/stat; readlink /proc/$$/fd/2; } > \"$2\"; "
                                   "read -r line < \"$1\" && exec rm -rf -- \"$3\"",
                                   {release, note});

        QElapsedTimer clock;
        clock.start();
        const bool gone = ScratchFolder::removeWithin(scratch, std::chrono::milliseconds(300), held);
        const qint64 waited = clock.elapsed();
        QVERIFY(!gone);
        QVERIFY2(waited < 10'300, qPrintable(QString::number(waited)));
        QVERIFY(exists(scratch));
        QTRY_COMPARE(linesOf(note).size(), 3);
        const QStringList lines = linesOf(note);
        QCOMPARE(lines[1], lines[0]); // the leader of its session
        QVERIFY(lines[1] != QString::number(::getsid(0)));
        QCOMPARE(lines[2], QStringLiteral("/dev/null"));
        QVERIFY(exists(scratch));

        // Once: the wait evaluates its condition again after it held.
        bool sent = false;
        QTRY_VERIFY((sent = sent || released(release)));
        QTRY_VERIFY_WITH_TIMEOUT(!exists(scratch), int(std::chrono::milliseconds(ampleTime).count()));
        QVERIFY(exists(outside));
    }
};

TAVRIN_TEST(ScratchFolderTest)
#include "ScratchFolderTest.moc"
