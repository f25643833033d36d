// The two append-only logs of the mail library (the action log and the sort log) under
// appenders that run at once, in threads and in processes, and after a line cut short.

#include "MailKit/MailActionLog.h"
#include "MailKit/MailFileError.h"
#include "MailKit/MailFiles.h"
#include "MailKit/SortLog.h"
#include "tests/support/HeldLock.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <thread>

using namespace tavrin;
using namespace tavrin::mail;

namespace {

// Picks the log that a helper or data row works on, so both logs go through the same tests.
enum class LogKind { actions, sort };

// What a child copy of this program appends, when it runs as one.
constexpr char kChildLog[] = "TAVRIN_TEST_MAIL_LOG";
// The variable above carries the log path, and its presence alone makes a process a child; this
// one carries the writer's name.
constexpr char kChildWriter[] = "TAVRIN_TEST_MAIL_LOG_WRITER";
constexpr int kLinesPerWriter = 200;

// Gives an equal entry for equal arguments, so a test can rebuild one and compare. The id has to
// be unique for each line, because the action log merges lines with equal ids.
MailActionEntry actionEntry(const QString& writer, int number)
{
    MailActionEntry entry;
    entry.id = writer + QLatin1Char('-') + QString::number(number);
    entry.zeit = QStringLiteral("2026-03-05T14:07:09Z");
    entry.konto = QStringLiteral("privat");
    entry.uid = number + 1;
    entry.warUngelesen = true;
    entry.imEingang = true;
    entry.labels = {QStringLiteral("\\Inbox"), QStringLiteral("Reisen")};
    entry.msgid = QStringLiteral("17900000000000000") + QString::number(number);
    entry.gruppe = writer;
    return entry;
}

// The writer goes into lauf and the number, plus 1, into uid; readBack turns the two into the same
// "writer-number" text that an action entry has as its id.
SortLogEntry sortEntry(const QString& writer, int number)
{
    return SortLogEntry{writer,      QStringLiteral("2026-12-01T10:00:05Z"), QStringLiteral("privat"),
                        number + 1,  QStringLiteral("Automatisch/Werbung"),  std::nullopt,
                        std::nullopt};
}

// Makes a new log object for every line, so an append cannot lean on what an earlier one kept in
// memory.
void appendOne(LogKind kind, const QString& path, const QString& writer, int number)
{
    if (kind == LogKind::actions)
        MailActionLog(path).append(actionEntry(writer, number));
    else
        SortLog(path).append({sortEntry(writer, number)});
}

void appendMany(LogKind kind, const QString& path, const QString& writer)
{
    for (int number = 0; number < kLinesPerWriter; ++number)
        appendOne(kind, path, writer, number);
}

// The entries that read back, as "writer-number" texts.
QSet<QString> readBack(LogKind kind, const QString& path)
{
    // A set hides duplicates, so the callers check the number of lines as well.
    QSet<QString> read;
    if (kind == LogKind::actions) {
        for (const MailActionEntry& entry : MailActionLog(path).entries())
            read.insert(entry.id);
    } else {
        for (const SortLogEntry& entry : SortLog(path).entries())
            read.insert(entry.lauf + QLatin1Char('-') + QString::number(entry.uid - 1));
    }
    return read;
}

// Drops just the empty piece after a final newline. A blank line in the middle stays, as does a
// last line without a newline, so damage shows in the count.
QList<QByteArray> linesOf(const QString& path)
{
    QList<QByteArray> lines = tavrin::test::readFile(path).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Each call names a folder of its own, which the first append has to create. The numbers are
// unique within one process; a child would count from 1 again, so it gets the path from its
// parent.
QString freshPath()
{
    static int counter = 0;
    return tavrin::test::homeDir() + QStringLiteral("/logs/%1/mail.jsonl").arg(++counter);
}

} // namespace

Q_DECLARE_METATYPE(LogKind)

class MailLogAppendTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Two writers append 200 lines each at once: every line is there, whole, and reads back.
    void concurrentAppendsLoseNothing_data()
    {
        QTest::addColumn<LogKind>("kind");
        QTest::addColumn<bool>("processes");
        QTest::newRow("action log, two threads") << LogKind::actions << false;
        QTest::newRow("action log, two processes") << LogKind::actions << true;
        QTest::newRow("sort log, two threads") << LogKind::sort << false;
        QTest::newRow("sort log, two processes") << LogKind::sort << true;
    }
    void concurrentAppendsLoseNothing()
    {
        QFETCH(LogKind, kind);
        QFETCH(bool, processes);
        // Has to come before a path is made and children are started, or each child would start
        // children of its own. The data row still supplies the kind of log.
        if (qEnvironmentVariableIsSet(kChildLog)) { // a child copy: one writer
            appendMany(kind, qEnvironmentVariable(kChildLog), qEnvironmentVariable(kChildWriter));
            return;
        }
        const QString path = freshPath();
        const QStringList writers{QStringLiteral("A"), QStringLiteral("B")};
        if (processes)
            runChildren(path, writers);
        else
            runThreads(kind, path, writers);

        const QList<QByteArray> lines = linesOf(path);
        // Two writers with 200 lines each make 400. Entries run together on one line would lower
        // the count, and a line broken apart would raise it.
        QCOMPARE(lines.size(), writers.size() * kLinesPerWriter);
        QSet<QString> expected;
        for (const QString& writer : writers)
            for (int number = 0; number < kLinesPerWriter; ++number)
                expected.insert(writer + QLatin1Char('-') + QString::number(number));
        QCOMPARE(readBack(kind, path), expected);
    }

    // A crash can leave the last line cut short: it stays as it is, and the next entry starts
    // a line of its own and reads back whole (the undo needs it).
    void tornLastLineStaysAndTheNextEntryReads_data()
    {
        QTest::addColumn<LogKind>("kind");
        QTest::addColumn<QByteArray>("torn");
        QTest::newRow("action log, cut inside a text") << LogKind::actions << QByteArray("{\"aktion\":\"erled");
        // A complete entry but for its closing brace; its id X must not turn up in what reads
        // back.
        QTest::newRow("action log, cut before the brace")
            << LogKind::actions
            << QByteArray(R"({"aktion":"erledigt","id":"X","imEingang":true,"konto":"privat","labels":[],)"
                          R"("uid":9,"warUngelesen":true,"zeit":"2026-03-05T14:07:09Z")");
        QTest::newRow("sort log, cut inside a text") << LogKind::sort << QByteArray("{\"konto\":\"pri");
    }
    void tornLastLineStaysAndTheNextEntryReads()
    {
        QFETCH(LogKind, kind);
        QFETCH(QByteArray, torn);
        const QString path = freshPath();
        appendOne(kind, path, QStringLiteral("A"), 0);
        const QByteArray whole = tavrin::test::readFile(path);
        tavrin::test::writeFile(path, whole + torn);

        appendOne(kind, path, QStringLiteral("A"), 1);
        appendOne(kind, path, QStringLiteral("A"), 2);
        const QList<QByteArray> lines = linesOf(path);
        // A-0, the torn text, A-1 and A-2. The newline that ends the torn line comes from the next
        // append.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(1), torn);
        QVERIFY(tavrin::test::readFile(path).startsWith(QByteArray(whole + torn + '\n')));
        QCOMPARE(readBack(kind, path),
                 (QSet<QString>{QStringLiteral("A-0"), QStringLiteral("A-1"), QStringLiteral("A-2")}));
        // Newest first gives A-2, A-1, A-0, so index 1 is the entry written straight after the
        // torn line.
        if (kind == LogKind::actions)
            QCOMPARE(MailActionLog(path).entries().at(1), actionEntry(QStringLiteral("A"), 1));
    }

    // Another program holding the log's lock: the append waits its bounded time, then is refused
    // with the reason, and the log keeps what it held.
    void aHeldLockRefusesTheAppendWithinItsBound_data()
    {
        QTest::addColumn<LogKind>("kind");
        QTest::newRow("action log") << LogKind::actions;
        QTest::newRow("sort log") << LogKind::sort;
    }
    void aHeldLockRefusesTheAppendWithinItsBound()
    {
        QFETCH(LogKind, kind);
        const QString path = freshPath();
        appendOne(kind, path, QStringLiteral("A"), 0);
        const QByteArray before = tavrin::test::readFile(path);
        const auto attempt = [&] {
            try {
                appendOne(kind, path, QStringLiteral("A"), 1);
            } catch (const MailFileError& error) {
                return QString::fromUtf8(error.what());
            }
            return QString();
        };
        // The helper gets 20 seconds more than the append's own bound, so a slow machine does not
        // fail the test while an endless wait still does.
        const tavrin::test::AttemptWhileHeld outcome = tavrin::test::attemptWhileHeld(
            path, attempt, files::appendLockWait + std::chrono::seconds(20));
        QVERIFY(outcome.held);
        QVERIFY2(outcome.ended, "the append waited for the lock without end");
        QVERIFY2(outcome.said.contains("Could not lock " + path + ": another program keeps it locked"),
                 qPrintable(outcome.said));
        // Shows that the append did wait and was not refused at once; the 50 ms allow for coarse
        // timers.
        QVERIFY(outcome.took >= files::appendLockWait - std::chrono::milliseconds(50));
        QCOMPARE(tavrin::test::readFile(path), before);
        // The lock is free again by now, so the same append goes through: a refusal does not block
        // later ones.
        QCOMPARE(attempt(), QString());
        QCOMPARE(readBack(kind, path), (QSet<QString>{QStringLiteral("A-0"), QStringLiteral("A-1")}));
    }

private:
    // The threads work on copies of their arguments. All are joined before returning, because the
    // caller reads the file next.
    static void runThreads(LogKind kind, const QString& path, const QStringList& writers)
    {
        std::vector<std::thread> threads;
        for (const QString& writer : writers)
            threads.emplace_back([kind, path, writer] { appendMany(kind, path, writer); });
        for (std::thread& thread : threads)
            thread.join();
    }

    // Copies of this test program, each running this test's row as one writer.
    static void runChildren(const QString& path, const QStringList& writers)
    {
        // QProcess cannot be copied or moved, hence the pointers. All children are started before
        // the first is waited for; otherwise the writers would run one after the other.
        std::vector<std::unique_ptr<QProcess>> children;
        for (const QString& writer : writers) {
            auto child = std::make_unique<QProcess>();
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(kChildLog), path);
            environment.insert(QString::fromLatin1(kChildWriter), writer);
            child->setProcessEnvironment(environment);
            child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // The slot name with the current row's tag after the colon makes the child run that
            // one row, which is how it learns the kind of log.
            child->start(
                QCoreApplication::applicationFilePath(),
                {QStringLiteral("MailLogAppendTest"),
                 QStringLiteral("concurrentAppendsLoseNothing:") + QString::fromUtf8(QTest::currentDataTag())});
            children.push_back(std::move(child));
        }
        for (const auto& child : children) {
            QVERIFY(child->waitForFinished(120'000));
            // A crash shows in the status. QtTest returns the number of failed tests as the exit
            // code, so 0 means that no check failed in the child.
            QCOMPARE(child->exitStatus(), QProcess::NormalExit);
            QCOMPARE(child->exitCode(), 0);
        }
    }
};

TAVRIN_TEST(MailLogAppendTest)
#include "MailLogAppendTest.moc"
