// A settings change kept while another program holds the lock, and the program quits before it
// lets go: the quit gives the write the lock's bound once more, and what still cannot be written
// is logged as not saved, as no window is left to tell it. In a process of its own: the quit
// cannot be taken back.

#include "common/Defaults.h"
#include "common/KeptDefaults.h"
#include "common/QuitStop.h"
#include "tests/support/CapturedMessages.h"
#include "tests/support/HeldLock.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace tavrin;

namespace {

// Counts the opens of one file by anyone from now on: each try of a settings lock opens it.
class Opens final {
public:
    explicit Opens(const QString& path)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          // The closes are watched too: the kernel merges an event into the one before it when
          // they are alike, and one try's close stands between two tries' opens.
          m_watch(m_fd < 0 ? -1 : ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE))
    {
    }
    ~Opens()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Q_DISABLE_COPY_MOVE(Opens)

    bool watching() const { return m_watch >= 0; }
    // Whether `count` opens have come, waiting at most `timeoutMs` for them.
    bool waitFor(int count, int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (m_seen < count) {
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, int(std::max<qint64>(deadline.remainingTime(), 0))) <= 0)
                return false;
            alignas(inotify_event) char buffer[4096];
            for (ssize_t got = ::read(m_fd, buffer, sizeof buffer); got > 0; got = ::read(m_fd, buffer, sizeof buffer))
                for (ssize_t at = 0; at < got;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                    m_seen += (event->mask & IN_OPEN) ? 1 : 0;
                    at += ssize_t(sizeof(inotify_event)) + event->len;
                }
        }
        return true;
    }

private:
    int m_fd;
    int m_watch;
    int m_seen = 0;
};

QJsonObject onDisk(const Defaults& domain)
{
    QFile file(domain.filePath());
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

QString heldText(const Defaults& domain)
{
    return QStringLiteral("Could not lock ") + domain.filePath()
        + QStringLiteral(".lock: another program keeps it locked");
}

// A hook that keeps what the user is told, a failure marked as such.
std::function<void(const QString&, bool)> tellInto(QStringList& told)
{
    return [&told](const QString& text, bool failure) {
        told << (failure ? QStringLiteral("failure: ") : QString()) + text;
    };
}

} // namespace

class KeptAtQuitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { quitStop::request(); }

    void aChangeStillHeldAtTheQuitIsLoggedAsNotSaved()
    {
        Defaults domain(QStringLiteral("org.example.quit-held"));
        QVERIFY(domain.setValue(QStringLiteral("kept"), 1));
        QStringList told;
        keptDefaults::setTell(tellInto(told));
        const auto untell = qScopeGuard([] { keptDefaults::setTell({}); });
        QProcess holder;
        QVERIFY(test::holdUntilInputEnds(holder, domain.filePath() + QStringLiteral(".lock")));
        const test::CapturedMessages messages;

        QVERIFY(domain.store(QStringLiteral("kept"), 2)); // kept: the GUI thread never waits
        QTRY_VERIFY_WITH_TIMEOUT(
            messages.atInfoOrAbove(QStringLiteral("Defaults org.example.quit-held: kept not saved (")
                                   + heldText(domain)),
            20000);
        // The write's whole outcome: its refusal is told after it is logged, and told later it
        // would reach the next listener.
        const QString notSaved = QStringLiteral("failure: Settings not saved (") + heldText(domain) + u')';
        QTRY_VERIFY_WITH_TIMEOUT(told.contains(notSaved), 20000);

        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(20000));
        QCOMPARE(onDisk(domain).value(QStringLiteral("kept")).toInt(), 1);
    }

    // A change refused while another change was kept meanwhile, which is then written: the user
    // is told that a change was not saved, not that the settings were.
    void aRefusalIsToldThoughALaterChangeWasWritten()
    {
        Defaults domain(QStringLiteral("org.example.quit-refused"));
        QVERIFY(domain.setValue(QStringLiteral("first"), 1));
        QVERIFY(domain.setValue(QStringLiteral("second"), 1));
        QStringList told;
        keptDefaults::setTell(tellInto(told));
        const auto untell = qScopeGuard([] { keptDefaults::setTell({}); });
        QProcess holder;
        QVERIFY(test::holdUntilInputEnds(holder, domain.filePath() + QStringLiteral(".lock")));
        Opens opens(domain.filePath() + QStringLiteral(".lock"));
        QVERIFY(opens.watching());
        const test::CapturedMessages messages;

        // The first change is kept, and its write has begun (the window's own try opened the
        // lock once, the write's first try once more) before the second is made.
        QVERIFY(domain.store(QStringLiteral("first"), 2));
        QVERIFY2(opens.waitFor(2, 20000), "the kept change's write never tried the lock");
        QVERIFY(domain.store(QStringLiteral("second"), 2));
        // Its try runs out while the lock is held: refused. The other program then lets go, and
        // the second change's try that follows writes it.
        QTRY_VERIFY_WITH_TIMEOUT(
            messages.atInfoOrAbove(QStringLiteral("Defaults org.example.quit-refused: first not saved (")), 20000);
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(20000));
        QTRY_COMPARE_WITH_TIMEOUT(onDisk(domain).value(QStringLiteral("second")).toInt(), 2, 20000);
        QCOMPARE(onDisk(domain).value(QStringLiteral("first")).toInt(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(told.size() >= 2, 20000);
        QCOMPARE(told.back(), QStringLiteral("failure: Settings not saved (") + heldText(domain) + u')');
    }
};

TAVRIN_TEST(KeptAtQuitTest)
#include "KeptAtQuitTest.moc"
