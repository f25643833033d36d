#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/Hygiene/LoadStore.h"
#include "Tavrin/Hygiene/Views/MacPage.h"
#include "Tavrin/Hygiene/Views/ProcessRow.h"
#include "tests/Tavrin/Hygiene/HygieneMetaTypes.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace tavrin;

namespace {

const QString couldNotStop = u"Couldn’t stop it. It may have changed since the last measurement."_qs;

QStringList stopPageTexts(const QWidget& page)
{
    QStringList texts;
    for (const QLabel* label : page.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

QList<QPushButton*> stopButtons(const QWidget& page)
{
    QList<QPushButton*> found;
    for (LinkButton* button : page.findChildren<LinkButton*>())
        if (button->text() == u"Stop"_qs)
            found << button;
    return found;
}

QPushButton* stopButton(const QWidget& page)
{
    return stopButtons(page).value(0);
}

// A measurement that always finds the same two groups: a language server that may be stopped
// and one a session started; the stop answers as the test says and records what it was given.
struct StopRig {
    test::StoreFixture fixture;
    LoadStore* load = nullptr;
    // The stop runs on the I/O pool while the test reads what it recorded.
    mutable QMutex lock;
    bool stops = false;
    QList<QList<qint64>> stoppedPids;

    QList<QList<qint64>> stopped() const
    {
        const QMutexLocker locked(&lock);
        return stoppedPids;
    }
    void setStops(bool answer)
    {
        const QMutexLocker locked(&lock);
        stops = answer;
    }

    StopRig()
    {
        LoadPeers peers;
        peers.snapshot = [](const std::vector<SessionWatch::Project>&, const QStringList&, int, const QDateTime&,
                            std::stop_token) {
            LoadWatch::Group server{.name = u"node"_qs, .count = 2, .cpu = 80, .pids = {41, 42}};
            server.explanation = ProcessExplainer::explain(server.name, u"node tsserver.js"_qs);
            LoadWatch::Group guarded = server;
            guarded.name = u"dart"_qs;
            guarded.pids = {50};
            guarded.underSession = true;
            return LoadWatch::Snapshot{QDateTime::currentDateTimeUtc(), 0.4, {server, guarded}, {server, guarded}};
        };
        peers.stop = [this](const LoadWatch::Group& group, std::stop_token) {
            const QMutexLocker locked(&lock);
            stoppedPids << group.pids;
            return stops;
        };
        load = &fixture.store().attach<LoadStore>(peers);
    }
};

} // namespace

// "Stop" on the load page: only for a group that may be stopped, always after a question, and a
// stop that leaves processes behind says so on the row until one works.
class MacPageStopTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aGroupIsStoppedAfterTheQuestion()
    {
        StopRig rig;
        MacPage page(rig.fixture.store(), *rig.load, false, {});
        QCoro::waitFor(rig.load->takeLoadSnapshot());
        QCOMPARE(page.findChildren<ProcessRow*>().size(), 2);
        QCOMPARE(stopButtons(page).size(), 1); // the session's group offers none
        QPushButton* stop = stopButton(page);
        QVERIFY(stop);

        stop->click();
        auto* question = page.findChild<Confirmation*>();
        QVERIFY(question);
        QCOMPARE(question->text(), u"Stop node ×2?"_qs);
        QCOMPARE(question->informativeText(),
                 u"TypeScript language server of an editor. It starts again when needed."_qs);
        question->cancelButton().click();
        // A stop would run on the I/O pool and answer as a queued call.
        QVERIFY(test::waitForPoolWorkEnded());
        QVERIFY(test::handleQueuedCalls(&page));
        QVERIFY(rig.stopped().isEmpty());

        stopButton(page)->click();
        page.findChild<Confirmation*>()->confirmButton().click();
        QTRY_COMPARE(rig.stopped(), (QList<QList<qint64>>{{41, 42}}));
        QTRY_VERIFY(stopPageTexts(page).contains(couldNotStop));
        // The failure stays with the group across a new measurement.
        QCoro::waitFor(rig.load->takeLoadSnapshot());
        QCOMPARE(stopPageTexts(page).count(couldNotStop), 1);

        rig.setStops(true);
        stopButton(page)->click();
        page.findChild<Confirmation*>()->confirmButton().click();
        QTRY_COMPARE(rig.stopped().size(), 2);
        QTRY_VERIFY(!stopPageTexts(page).contains(couldNotStop));
    }
};

TAVRIN_TEST(MacPageStopTest)
#include "MacPageStopTest.moc"
