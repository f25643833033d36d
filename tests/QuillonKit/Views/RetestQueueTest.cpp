/*
 * Tests the retest queue from the rules for the thumbs up to the requests a row sends. The first
 * two tests use RetestVerdicts alone: when all steps count as passed, and when there is anything
 * to send. The others show the view against a scripted service, tap buttons in a row by object
 * name, and check the row's state and the recorded request. Answering a retest leads to a request
 * and then a reload of the queue, and answerFinished comes after both, so the results can be read
 * without further waiting.
 */
#include "QuillonKit/Checklists/RetestVerdicts.h"
#include "QuillonKit/Views/Overlay/QVNRetestQueueView.h"
#include "QuillonKit/Views/Overlay/RetestRowWidget.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/QuillonKit/Views/ViewShots.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::test::StubReply;
using StepVerdicts = RetestVerdicts::StepVerdicts;

// Lets QTest carry the verdicts in a data column. They map a step's number, counted from 1, to
// whether it passed.
Q_DECLARE_METATYPE(StepVerdicts)

namespace {

// Also the root of the answers' addresses, which add the item's id and then "reopen" or "verify".
const QByteArray retestsPath = "/v1/testers/me/retests";

// The two items differ where it matters: b-1 has three steps and a version, b-2 has neither.
const QByteArray twoRequests = R"({"retests":[
    {"id":"b-1","title":"Export loses the last row","status":"fixed","createdAt":"2026-03-01","projectId":"proj-1",
     "fixedInVersion":"2.4.1","acceptanceSteps":["Open a report","Export it","Count the rows"]},
    {"id":"b-2","title":"Settings typo","status":"fixed","createdAt":"2026-03-01","projectId":"proj-1"}]})";

// A negative count leaves the list of steps unset and 0 gives an empty list, so the two cases can
// be tested apart.
RetestItem itemWithSteps(int count)
{
    RetestItem item;
    item.id = u"b"_qs;
    if (count >= 0) {
        std::vector<QString> steps;
        for (int i = 0; i < count; ++i)
            steps.push_back(u"step"_qs);
        item.acceptanceSteps = steps;
    }
    return item;
}

// For parts that must exist: a missing one ends the run with its name, so callers use the result
// unchecked. Where a part should be absent, the test calls findChild itself.
QWidget* rowPart(RetestRowWidget& row, const QString& name)
{
    QWidget* found = row.findChild<QWidget*>(name);
    if (!found)
        qFatal("no %s in the row", qPrintable(name));
    return found;
}

// click() has no effect on a disabled button, so a tap on one passes silently and shows up only in
// the checks that follow.
void tap(RetestRowWidget& row, const QString& name)
{
    qobject_cast<QAbstractButton*>(rowPart(row, name))->click();
}

// A missing key gives an empty array here too. A test that expects no step results therefore
// checks the body with contains() instead.
QJsonArray sentSteps(const tavrin::test::StubRequest& request)
{
    return sentBody(request).value(u"step_results"_qs).toArray();
}

} // namespace

class RetestQueueTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::English)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void worksNowNeedsEveryStepPassed_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<StepVerdicts>("verdicts");
        QTest::addColumn<bool>("allPassed");
        // Without steps there is nothing left to pass, which is what lets an item like b-2 be
        // answered right away.
        QTest::newRow("no steps") << 0 << StepVerdicts{} << true;
        QTest::newRow("one missing") << 3 << StepVerdicts{{1, true}, {2, true}} << false;
        QTest::newRow("all up") << 3 << StepVerdicts{{1, true}, {2, true}, {3, true}} << true;
        QTest::newRow("one down") << 3 << StepVerdicts{{1, true}, {2, false}, {3, true}} << false;
        // Step 5 lies outside the steps 1 and 2, so its thumb down does not count.
        QTest::newRow("others ignored") << 2 << StepVerdicts{{1, true}, {2, true}, {5, false}} << true;
        // Two passes for two steps, yet step 1 has none. Comparing the number of passes with the
        // number of steps would get this wrong.
        QTest::newRow("wrong numbers") << 2 << StepVerdicts{{2, true}, {3, true}} << false;
    }
    void worksNowNeedsEveryStepPassed()
    {
        QFETCH(int, count);
        QFETCH(StepVerdicts, verdicts);
        QFETCH(bool, allPassed);
        QCOMPARE(RetestVerdicts::allPassed(count, verdicts), allPassed);
    }

    void anAnswerCarriesTheThumbsOnlyWhenThereAreStepsAndThumbs_data()
    {
        QTest::addColumn<int>("steps"); // -1: no list at all
        QTest::addColumn<StepVerdicts>("given");
        QTest::addColumn<bool>("sent");
        // A thumb was given in each of the first two rows, but the item has no step it could
        // belong to, so nothing is sent.
        QTest::newRow("no list") << -1 << StepVerdicts{{1, true}} << false;
        QTest::newRow("empty list") << 0 << StepVerdicts{{1, true}} << false;
        QTest::newRow("steps, no thumbs") << 2 << StepVerdicts{} << false;
        QTest::newRow("steps and thumbs") << 2 << StepVerdicts{{2, true}, {1, false}} << true;
    }
    void anAnswerCarriesTheThumbsOnlyWhenThereAreStepsAndThumbs()
    {
        QFETCH(int, steps);
        QFETCH(StepVerdicts, given);
        QFETCH(bool, sent);
        RetestVerdicts verdicts;
        // The thumbs are stored under "b", the id itemWithSteps gives its item. Under another id
        // toSend would find none.
        for (const auto& [step, passed] : given)
            verdicts.set(u"b"_qs, step, passed);
        const auto toSend = verdicts.toSend(itemWithSteps(steps));
        QCOMPARE(toSend.has_value(), sent);
        // The optional is opened only where a value is expected. The comparison above has already
        // ended the test if it is missing.
        if (sent)
            QCOMPARE(*toSend, given);
    }

    void theThumbsDecideWhetherWorksNowCanBeChosen()
    {
        ServiceKit kit;
        kit.service.answer(retestsPath, {answered(twoRequests)});
        QVNRetestQueueView view(kit.source());
        QSignalSpy loaded(&view, &QVNRetestQueueView::loadFinished);
        view.resize(460, 420);
        view.show();
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 10000);
        // Both references are kept across the taps, so a thumb has to update its row in place and
        // not rebuild it.
        RetestRowWidget& first = *view.rowOf(u"b-1"_qs);
        RetestRowWidget& second = *view.rowOf(u"b-2"_qs);
        QCOMPARE(qobject_cast<QLabel*>(rowPart(first, u"qvn_retest_fixed"_qs))->text(),
                 u"Fixed in 2.4.1 — does it work for you now?"_qs);
        QVERIFY(!second.findChild<QWidget*>(u"qvn_retest_up_1"_qs));
        QVERIFY(rowPart(second, u"qvn_retest_works_now"_qs)->isEnabled());
        // b-1 has three steps and no thumbs yet, so it cannot be reported as working, while b-2
        // without steps can.
        QVERIFY(!rowPart(first, u"qvn_retest_works_now"_qs)->isEnabled());
        // The buttons expose the name of their symbol as a property. The plain name means not
        // chosen, the one ending in ".fill" means chosen.
        QCOMPARE(rowPart(first, u"qvn_retest_up_1"_qs)->property("qvnGlyph").toString(), u"hand.thumbsup"_qs);
        QCOMPARE(rowPart(first, u"qvn_retest_down_1"_qs)->property("qvnGlyph").toString(), u"hand.thumbsdown"_qs);
        for (const QString& name : {u"qvn_retest_up_1"_qs, u"qvn_retest_up_2"_qs, u"qvn_retest_up_3"_qs})
            tap(first, name);
        QVERIFY(rowPart(first, u"qvn_retest_works_now"_qs)->isEnabled());
        QVERIFY(!rowPart(first, u"qvn_retest_failed_hint"_qs)->isVisible());
        QCOMPARE(rowPart(first, u"qvn_retest_up_1"_qs)->property("qvnGlyph").toString(), u"hand.thumbsup.fill"_qs);
        // A step holds one verdict, so thumb down replaces the thumb up. That leaves 2 of 3 steps
        // passed, which blocks the "works now" button again and brings up the hint.
        tap(first, u"qvn_retest_down_1"_qs);
        QVERIFY(!rowPart(first, u"qvn_retest_works_now"_qs)->isEnabled());
        QVERIFY(rowPart(first, u"qvn_retest_failed_hint"_qs)->isVisible());
        QCOMPARE(rowPart(first, u"qvn_retest_up_1"_qs)->property("qvnGlyph").toString(), u"hand.thumbsup"_qs);
        QCOMPARE(rowPart(first, u"qvn_retest_down_1"_qs)->property("qvnGlyph").toString(), u"hand.thumbsdown.fill"_qs);
        QVERIFY(saveShot(view, u"retest-queue"_qs));
    }

    void stillBrokenSendsTheThumbsInStepOrderAndReloads()
    {
        ServiceKit kit;
        // One reply is scripted and the queue is loaded twice, so the service goes on listing b-1
        // after it was answered.
        kit.service.answer(retestsPath, {answered(twoRequests)});
        // Slow enough to see the request busy meanwhile.
        kit.service.answer("/v1/testers/me/retests/b-1/reopen", {StubReply{200, "{}", {}, 400}});
        QVNRetestQueueView view(kit.source());
        QSignalSpy loaded(&view, &QVNRetestQueueView::loadFinished);
        // From here on this name hides the helper function answered(), so replies have to be
        // scripted above this line.
        QSignalSpy answered(&view, &QVNRetestQueueView::answerFinished);
        view.show();
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 10000);
        RetestRowWidget& first = *view.rowOf(u"b-1"_qs);
        // Step 2 is tapped before step 1 on purpose, to show that the order sent is that of the
        // steps and not of the taps.
        tap(first, u"qvn_retest_up_2"_qs);
        tap(first, u"qvn_retest_down_1"_qs);
        tap(first, u"qvn_retest_still_broken"_qs);
        // Checked straight after the tap: the row must be busy before the event loop runs again,
        // so a second tap cannot send the answer twice.
        QCOMPARE(view.busyId(), u"b-1"_qs);
        QVERIFY(!rowPart(first, u"qvn_retest_still_broken"_qs)->isEnabled());
        // Being busy concerns b-1 alone, and the other item can still be answered.
        QVERIFY(rowPart(*view.rowOf(u"b-2"_qs), u"qvn_retest_still_broken"_qs)->isEnabled());
        // The thumbs stay usable.
        QVERIFY(rowPart(first, u"qvn_retest_up_3"_qs)->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 1, 10000);
        const auto reopened = kit.service.requestsTo("/v1/testers/me/retests/b-1/reopen");
        QCOMPARE(reopened.size(), 1);
        // Step 3 got no thumb and is left out, not sent as failed. That leaves step 1 as not
        // passed and step 2 as passed.
        QCOMPARE(sentSteps(reopened.front()),
                 QJsonArray({QJsonObject{{u"step"_qs, 1}, {u"passed"_qs, false}},
                             QJsonObject{{u"step"_qs, 2}, {u"passed"_qs, true}}}));
        QVERIFY(!sentBody(reopened.front()).contains(u"reason"_qs));
        // The first load and the one after the answer. There is no wait, so the reload must be
        // over when answerFinished is emitted.
        QCOMPARE(kit.service.requestsTo(retestsPath).size(), 2);
        QCOMPARE(view.busyId(), std::nullopt);
        // Still listed: the thumbs are kept for another try.
        QCOMPARE(view.verdicts().of(u"b-1"_qs), (StepVerdicts{{1, false}, {2, true}}));
    }

    void worksNowWithoutStepsSendsNoStepResults()
    {
        ServiceKit kit;
        // The first load lists both items and the reload after the answer lists none, as if the
        // service had closed them.
        kit.service.answer(retestsPath, {answered(twoRequests), answered(R"({"retests":[]})")});
        kit.service.answer("/v1/testers/me/retests/b-2/verify", {answered("{}")});
        QVNRetestQueueView view(kit.source());
        QSignalSpy loaded(&view, &QVNRetestQueueView::loadFinished);
        QSignalSpy answered(&view, &QVNRetestQueueView::answerFinished);
        view.show();
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 10000);
        // b-2 has no steps, so the button is enabled without any thumbs.
        tap(*view.rowOf(u"b-2"_qs), u"qvn_retest_works_now"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 1, 10000);
        const auto verified = kit.service.requestsTo("/v1/testers/me/retests/b-2/verify");
        QCOMPARE(verified.size(), 1);
        // The key is left out altogether, not sent as an empty list.
        QVERIFY(!sentBody(verified.front()).contains(u"step_results"_qs));
        // The service no longer lists anything.
        QVERIFY(view.items().empty());
        auto* empty = view.findChild<QLabel*>(u"qvn_retests_empty"_qs);
        QVERIFY(empty->isVisible());
        QCOMPARE(empty->text(), u"Nothing to re-check"_qs);
    }

    void anEmptyOrFailedQueueSaysSo_data()
    {
        QTest::addColumn<bool>("withKit");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << true << 200 << u"en"_qs << u"Nothing to re-check"_qs;
        QTest::newRow("failed, German") << true << 500 << u"de"_qs << u"Nichts nachzutesten"_qs;
        // The status is not used in this row, as no service is set up for it.
        QTest::newRow("no kit") << false << 0 << u"en"_qs << u"Nothing to re-check"_qs;
    }
    void anEmptyOrFailedQueueSaysSo()
    {
        QFETCH(bool, withKit);
        QFETCH(int, status);
        QFETCH(QString, language);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(language));
        // Declared before the view so that the kit, when there is one, outlives it.
        std::optional<ServiceKit> kit;
        if (withKit) {
            kit.emplace();
            // The body is the same valid empty list for 200 and 500, so the failing row differs by
            // its status alone and must still end in the empty text.
            kit->service.answer(retestsPath, {StubReply{status, R"({"retests":[]})", {}, 0}});
        }
        // Without a kit the view gets a default source and must still report that its load has
        // finished.
        QVNRetestQueueView view(kit ? kit->source() : KitSource());
        QSignalSpy loaded(&view, &QVNRetestQueueView::loadFinished);
        view.show();
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 10000);
        auto* empty = view.findChild<QLabel*>(u"qvn_retests_empty"_qs);
        QVERIFY(empty->isVisible());
        QCOMPARE(empty->text(), text);
    }
};

TAVRIN_TEST(RetestQueueTest)
#include "RetestQueueTest.moc"
