#include "Tavrin/Steering/SteeringBridge.h"
#include "Tavrin/Records/ProjectScanner.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "tests/Tavrin/Steering/SteeringLookups.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QtTest>

using namespace tavrin;
using Verdict = PortfolioDecision::Verdict;

// "steeringDecide" through the bridge answers once the project's record is written, and says so
// when it could not be: never "decided" beside a status line that says "not saved".
class SteeringBridgeTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aDecisionAnswersWhatWasWritten_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("expected"); // the whole answer, or its start when it names a cause
        QTest::newRow("written") << true << true << "decided park";
        QTest::newRow("its record cannot be written") << false << false << "atlas: decision not saved (";
    }
    void aDecisionAnswersWhatWasWritten()
    {
        QFETCH(bool, writable);
        test::StoreFixture fixture;
        SteeringStore& steering = fixture.store().attach<SteeringStore>();
        fixture.watch(fixture.repositories(u"projects"_qs, {u"atlas"_qs}));
        const QString atlas = test::rowNamed(steering, u"atlas"_qs).path;
        if (!writable) {
            // A folder where the record file belongs: it can be neither read nor replaced.
            QFile::remove(ProjectScanner::recordPath(atlas));
            QVERIFY(QDir().mkpath(ProjectScanner::recordPath(atlas)));
        }
        ActionResult answer;
        fixture.await([](BridgeAction action, BridgeAction::Parameters p,
                         ActionResult* out) -> QCoro::Task<> {
            *out = co_await action.run(p);
        }(steeringBridge.actions(fixture.store()).at(u"steeringDecide"_qs),
                                            {{u"project"_qs, u"atlas"_qs}, {u"verdict"_qs, u"park"_qs}}, &answer));
        QTEST(answer.success, "success");
        QFETCH(QString, expected);
        QVERIFY2(answer.message.startsWith(expected), qPrintable(answer.message));
        const QString status = fixture.store().state().statusLine();
        if (writable) {
            QCOMPARE(answer.message, expected);
            // Written by the time it answers.
            const std::optional<PortfolioDecision> stored = test::storedDecision(steering, u"atlas"_qs);
            QVERIFY(stored);
            QCOMPARE(stored->verdict, Verdict::Park);
            QVERIFY2(!status.startsWith(u"⚠️"_qs), qPrintable(status));
        } else {
            // The bridge says what the status line says.
            QCOMPARE(status, u"⚠️ "_qs + answer.message);
        }
    }

    // "steeringAccept" answers once the records are written, and with the status line's words
    // when one could not be.
    void anAcceptAnswersWhatWasWritten_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("expected"); // the whole answer, or its start when it names a cause
        QTest::newRow("written") << true << true << "accepted 1 proposal";
        QTest::newRow("its record cannot be written") << false << false << "atlas not saved";
    }
    void anAcceptAnswersWhatWasWritten()
    {
        QFETCH(bool, writable);
        test::StoreFixture fixture;
        SteeringStore& steering = fixture.store().attach<SteeringStore>();
        fixture.watch(fixture.repositories(u"projects"_qs, {u"atlas"_qs}));
        // Scanned, its one commit makes its proposal a clear one.
        fixture.await(steering.gitScan({test::rowNamed(steering, u"atlas"_qs).id}));
        QCOMPARE(test::rowNamed(steering, u"atlas"_qs).proposal.confidence, SteeringEngine::Confidence::Klar);
        const Verdict proposed = test::rowNamed(steering, u"atlas"_qs).proposal.verdict;
        const QString atlas = test::rowNamed(steering, u"atlas"_qs).path;
        if (!writable) {
            QFile::remove(ProjectScanner::recordPath(atlas));
            QVERIFY(QDir().mkpath(ProjectScanner::recordPath(atlas)));
        }
        const ActionResult answer = run(fixture, u"steeringAccept"_qs, {{u"confidence"_qs, u"clear"_qs}});
        QTEST(answer.success, "success");
        QFETCH(QString, expected);
        QVERIFY2(answer.message.startsWith(expected), qPrintable(answer.message));
        const QString status = fixture.store().state().statusLine();
        if (writable) {
            QCOMPARE(answer.message, expected);
            // Written by the time it answers.
            const std::optional<PortfolioDecision> stored = test::storedDecision(steering, u"atlas"_qs);
            QVERIFY(stored);
            QCOMPARE(stored->verdict, proposed);
        } else {
            QCOMPARE(status, u"⚠️ "_qs + answer.message);
        }
    }

    // "steeringUndo" answers once the record is written, and says so when it could not be.
    void anUndoAnswersWhatWasWritten_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("expected");
        QTest::newRow("written") << true << true << "undone";
        QTest::newRow("its record cannot be written") << false << false << "atlas: undo failed (";
    }
    void anUndoAnswersWhatWasWritten()
    {
        QFETCH(bool, writable);
        test::StoreFixture fixture;
        SteeringStore& steering = fixture.store().attach<SteeringStore>();
        fixture.watch(fixture.repositories(u"projects"_qs, {u"atlas"_qs}));
        const QString atlas = test::rowNamed(steering, u"atlas"_qs).path;
        const ActionResult decided = run(fixture, u"steeringDecide"_qs,
                                         {{u"project"_qs, u"atlas"_qs}, {u"verdict"_qs, u"park"_qs}});
        QVERIFY2(decided.success, qPrintable(decided.message));
        if (!writable) {
            QFile::remove(ProjectScanner::recordPath(atlas));
            QVERIFY(QDir().mkpath(ProjectScanner::recordPath(atlas)));
        }
        const ActionResult answer = run(fixture, u"steeringUndo"_qs, {{u"project"_qs, u"atlas"_qs}});
        QTEST(answer.success, "success");
        QFETCH(QString, expected);
        QVERIFY2(answer.message.startsWith(expected), qPrintable(answer.message));
        if (writable) {
            QCOMPARE(answer.message, expected);
            // Undone on disk by the time it answers.
            QCOMPARE(test::storedDecision(steering, u"atlas"_qs), std::nullopt);
        } else {
            QCOMPARE(fixture.store().state().statusLine(), u"⚠️ "_qs + answer.message);
        }
    }

private:
    static ActionResult run(test::StoreFixture& fixture, const QString& name, BridgeAction::Parameters parameters)
    {
        ActionResult answer;
        fixture.await([](BridgeAction action, BridgeAction::Parameters p, ActionResult* out) -> QCoro::Task<> {
            *out = co_await action.run(p);
        }(steeringBridge.actions(fixture.store()).at(name), std::move(parameters), &answer));
        return answer;
    }
};

TAVRIN_TEST(SteeringBridgeTest)
#include "SteeringBridgeTest.moc"
