#include "Tavrin/DevSpace/CheckTurn.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

using namespace tavrin;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(tavrin::CheckTurn::Kind)

namespace {

using Kind = CheckTurn::Kind;

// Tries a turn without waiting.
bool hadAtOnce(Kind kind)
{
    return CheckTurn(kind, {}, 0ms).held();
}

} // namespace

// The turns the user's in-use checks take across processes: any number share, one goes alone, a
// check waiting to go alone goes before checks that start after it, and the turns file is never
// reached through a link.
class CheckTurnTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QFile::remove(CheckTurn::path()); }
    void cleanup() { QFile::remove(CheckTurn::path()); }

    void turnsAtOnce_data()
    {
        QTest::addColumn<Kind>("first");
        QTest::addColumn<Kind>("second");
        QTest::addColumn<bool>("together");
        QTest::newRow("shared beside shared") << Kind::shared << Kind::shared << true;
        QTest::newRow("alone beside shared") << Kind::shared << Kind::alone << false;
        QTest::newRow("shared beside alone") << Kind::alone << Kind::shared << false;
        QTest::newRow("alone beside alone") << Kind::alone << Kind::alone << false;
    }
    void turnsAtOnce()
    {
        QFETCH(Kind, first);
        QFETCH(Kind, second);
        QFETCH(bool, together);
        {
            const CheckTurn held(first, {});
            QVERIFY(held.held());
            const CheckTurn waited(second, {}, 50ms);
            QCOMPARE(waited.held(), together);
        }
        // Let go with the first: the second kind is had at once.
        QVERIFY(hadAtOnce(second));
    }

    // While a shared turn lasts, a check that waits to go alone closes the way to new shared
    // turns; it goes when the first ends, and the shared turns come back after it.
    void aCheckWaitingToGoAloneGoesFirst()
    {
        auto shared = std::make_unique<CheckTurn>(Kind::shared, std::stop_token{});
        QVERIFY(shared->held());
        std::promise<bool> had;
        std::promise<void> letGo;
        std::future<bool> hadAlone = had.get_future();
        std::thread alone([&had, done = letGo.get_future()] {
            const CheckTurn turn(Kind::alone, {}, 120s);
            had.set_value(turn.held());
            done.wait();
        });
        QElapsedTimer waiting;
        waiting.start();
        bool closed = false;
        while (!closed && waiting.elapsed() < 30'000) {
            closed = !hadAtOnce(Kind::shared);
            std::this_thread::yield();
        }
        const bool stillWaiting = hadAlone.wait_for(0s) == std::future_status::timeout;
        shared.reset();
        const bool wentAlone = hadAlone.get();
        const bool sharedWhileAlone = hadAtOnce(Kind::shared);
        letGo.set_value();
        alone.join();
        QVERIFY2(closed, "new shared turns went on while a check waited to go alone");
        QVERIFY(stillWaiting);
        QVERIFY(wentAlone);
        QVERIFY(!sharedWhileAlone);
        QVERIFY(hadAtOnce(Kind::shared));
    }

    // A stopped check waits for no turn.
    void aStoppedCheckWaitsNoLonger()
    {
        const CheckTurn alone(Kind::alone, {});
        QVERIFY(alone.held());
        std::stop_source stop;
        stop.request_stop();
        QElapsedTimer waiting;
        waiting.start();
        const CheckTurn shared(Kind::shared, stop.get_token(), 120s);
        QVERIFY(!shared.held());
        QVERIFY2(waiting.elapsed() < 60'000, qPrintable(QString::number(waiting.elapsed())));
    }

    // Where the turns file is not a plain file of its own, no turns are kept (and nothing is made
    // or locked through a link): every check goes on as though it had its turn.
    void noTurnsThroughAnythingButAPlainFile_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("a link to nowhere") << u"dangling"_qs;
        QTest::newRow("a link to a file") << u"link"_qs;
        QTest::newRow("a pipe") << u"fifo"_qs;
        QTest::newRow("a folder") << u"folder"_qs;
    }
    void noTurnsThroughAnythingButAPlainFile()
    {
        QFETCH(QString, what);
        const QString path = CheckTurn::path();
        QVERIFY(!path.isEmpty());
        const QString elsewhere = QFileInfo(path).path() + u"/elsewhere"_qs;
        QFile::remove(elsewhere);
        if (what == u"link"_qs) {
            QFile made(elsewhere);
            QVERIFY(made.open(QIODevice::WriteOnly));
        }
        if (what == u"dangling"_qs || what == u"link"_qs)
            QVERIFY(QFile::link(elsewhere, path));
        else if (what == u"fifo"_qs)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkdir(path));
        {
            const CheckTurn first(Kind::alone, {});
            QVERIFY(first.held());
            QVERIFY(hadAtOnce(Kind::alone));
        }
        QCOMPARE(QFileInfo::exists(elsewhere), what == u"link"_qs);
        QDir().rmdir(path);
        QFile::remove(elsewhere);
    }
};

TAVRIN_TEST(CheckTurnTest)
#include "CheckTurnTest.moc"
