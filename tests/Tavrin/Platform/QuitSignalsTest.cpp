#include "Tavrin/Platform/QuitSignals.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <csignal>
#include <unistd.h>

using namespace tavrin;

namespace {

// The handler the process has for `signal` now.
void (*handlerOf(int signal))(int)
{
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

void ignore(int signal)
{
    struct sigaction ignoring {};
    ignoring.sa_handler = SIG_IGN;
    sigemptyset(&ignoring.sa_mask);
    ::sigaction(signal, &ignoring, nullptr);
}

} // namespace

// The desktop's quit requests reach the event loop as one quit each, a second one of a kind
// already noted takes the signal's default action, and the handling before comes back.
class QuitSignalsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Ignored while a case runs, so that a signal the handler missed cannot end the test.
    void init()
    {
        for (std::size_t i = 0; i < QuitSignals::handled.size(); ++i) {
            ::sigaction(QuitSignals::handled[i], nullptr, &m_before[i]);
            ignore(QuitSignals::handled[i]);
        }
    }
    void cleanup()
    {
        for (std::size_t i = 0; i < QuitSignals::handled.size(); ++i)
            ::sigaction(QuitSignals::handled[i], &m_before[i], nullptr);
    }

    void aSignalFromOutsideQuitsOnTheEventLoop_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("a logout or shutdown") << int(SIGTERM);
        QTest::newRow("Ctrl+C in the terminal") << int(SIGINT);
        QTest::newRow("the terminal closed") << int(SIGHUP);
    }
    void aSignalFromOutsideQuitsOnTheEventLoop()
    {
        QFETCH(int, signal);
        QList<int> asked;
        const QuitSignals quitting([&asked](int noted) { asked << noted; });
        QVERIFY(handlerOf(signal) != SIG_DFL && handlerOf(signal) != SIG_IGN);
        QCOMPARE(::kill(::getpid(), signal), 0);
        QVERIFY(asked.isEmpty()); // nothing runs in the handler itself
        QTRY_COMPARE(asked, QList<int>{signal});
        // A second one would end the program at once, as the signal does by default.
        QVERIFY(handlerOf(signal) == SIG_DFL);
        // The other kinds still quit through the loop.
        for (const int other : QuitSignals::handled)
            if (other != signal)
                QVERIFY(handlerOf(other) != SIG_DFL && handlerOf(other) != SIG_IGN);
    }

    void theHandlingBeforeComesBackWhenItGoes()
    {
        {
            const QuitSignals quitting([](int) {});
            for (const int signal : QuitSignals::handled)
                QVERIFY(handlerOf(signal) != SIG_IGN);
        }
        for (const int signal : QuitSignals::handled)
            QVERIFY(handlerOf(signal) == SIG_IGN);
    }

    void signalsAreNamedForTheLog_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("name");
        QTest::newRow("SIGTERM") << int(SIGTERM) << u"SIGTERM"_qs;
        QTest::newRow("SIGINT") << int(SIGINT) << u"SIGINT"_qs;
        QTest::newRow("SIGHUP") << int(SIGHUP) << u"SIGHUP"_qs;
        QTest::newRow("another") << int(SIGUSR1) << u"signal %1"_qs.arg(SIGUSR1);
    }
    void signalsAreNamedForTheLog()
    {
        QFETCH(int, signal);
        QFETCH(QString, name);
        QCOMPARE(QuitSignals::nameOf(signal), name);
    }

private:
    std::array<struct sigaction, QuitSignals::handled.size()> m_before{};
};

TAVRIN_TEST(QuitSignalsTest)

#include "QuitSignalsTest.moc"
