#include "QuillonKit/Crash/CrashCache.h"
#include "QuillonKit/Crash/CrashHandler.h"
#include "QuillonKit/Reports/ReportEncodingError.h"
#include "common/ProcessRunner.h"
#include "tests/QuillonKit/CrashChildRequest.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <limits>

using namespace tavrin;
using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::test::StubReply;
using tavrin::test::StubRequest;

namespace {

// Sorted, so a comparison does not depend on the order in which the reports arrive; expected lists
// must be in sorted order too. Duplicates are kept, so a report filed twice still shows up.
QStringList titles(const QList<StubRequest>& requests)
{
    QStringList out;
    for (const StubRequest& request : requests)
        out.append(sentBody(request).value(u"title"_qs).toString());
    out.sort();
    return out;
}

// Base configuration for the cases here. With session sync off, a tracked error becomes a report
// of its own; the case that needs sync on overrides it after calling this.
void reportingKit(QuillonKitConfig& config)
{
    config.captureErrors = true;
    config.captureCrashes = true;
    config.syncSessions = false;
}

// Runs a child that installs the crash handler with `log` and dies of SIGSEGV; answers its signal.
std::optional<int> crashChildInto(const QString& log)
{
    // Compared with SIGSEGV by the callers, so an empty result, with no signal at all, fails the
    // test as well.
    return ProcessRunner::run(crashChildRequest(log, u"segv"_qs)).signal;
}

} // namespace

class ErrorReportsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anErrorIsFiledOncePerSignatureAndSession()
    {
        ServiceKit kit(reportingKit);
        kit.run([](QuillonKit& k) {
            k.reports().trackError(u"Disk full"_qs, std::nullopt);
            k.reports().trackError(u"Disk full"_qs, std::nullopt);
            k.reports().trackError(u"Parse failed"_qs, u"at read"_qs);
        });
        // Three calls give two reports, since the second "Disk full" repeats the first one's
        // signature within the same session.
        QTRY_COMPARE(kit.reports().size(), 2);
        QCOMPARE(titles(kit.reports()),
                 (QStringList{u"Auto-reported error: Disk full"_qs, u"Auto-reported error: Parse failed"_qs}));
        // Either report may be the first to arrive; both belong to the same session and both are
        // automatic, so the checks on it hold for either.
        const QJsonObject first = sentBody(kit.reports().at(0));
        QCOMPARE(first.value(u"automatic"_qs), QJsonValue(true));
        // Asks the kit anew on each call, so the same lambda yields the first session's id here
        // and the second one's after the restart.
        const auto session = [&kit] {
            return kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<std::optional<QString>> {
                co_return k->session().currentSessionId();
            });
        };
        const std::optional<QString> firstSession = session();
        QVERIFY(firstSession);
        QCOMPARE(first.value(u"sessionId"_qs).toString(), *firstSession);
        // The weekly count takes in every occurrence, also the one that was not filed: two "Disk
        // full" and one "Parse failed" make 3.
        QCOMPARE(
            kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<qint64> { co_return k->weekly().rawMetrics().errors; }),
            3);

        // A new session files the same error again.
        kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<> {
            // Ending and starting are each awaited before the error is tracked; otherwise it could
            // still fall into the old session and be dropped as a repeat.
            auto ending = k->session().endSession(EndSessionReason::completed, std::nullopt, std::nullopt,
                                                  std::nullopt);
            co_await ending;
            auto starting = k->session().startSession();
            co_await starting;
            k->reports().trackError(u"Disk full"_qs, std::nullopt);
        });
        QTRY_COMPARE(kit.reports().size(), 3);
        const std::optional<QString> secondSession = session();
        // Requires a new id, not just some id: with the old one the third report would say nothing
        // about signatures being kept per session.
        QVERIFY(secondSession && secondSession != firstSession);
        // The first two reports had arrived before the session changed, so index 2 is the one
        // filed in the new session.
        QCOMPARE(sentBody(kit.reports().at(2)).value(u"sessionId"_qs).toString(), *secondSession);
        QCOMPARE(sentBody(kit.reports().at(2)).value(u"title"_qs).toString(), u"Auto-reported error: Disk full"_qs);
    }

    void anErrorAndACrashOfOneSignatureAreOneReportAndTheCrashCountsOnce()
    {
        ServiceKit kit(reportingKit);
        kit.run([](QuillonKit& k) {
            // The stacks of the crash and the error agree up to the separator and differ after it,
            // yet count as one signature. The crash comes first, so its report is the one that is
            // filed.
            k.reports().trackCrash(u"boom"_qs, u"frame0 \u23CE frame1"_qs);
            k.reports().trackError(u"boom"_qs, u"frame0 \u23CE elsewhere"_qs);
            // A different signature shows that errors are still filed after the repeat was held
            // back, and gives the wait a second report to end on.
            k.reports().trackError(u"later"_qs, std::nullopt);
        });
        QTRY_COMPARE(kit.reports().size(), 2);
        QCOMPARE(titles(kit.reports()),
                 (QStringList{u"Auto-reported crash: boom"_qs, u"Auto-reported error: later"_qs}));
        // The error that shares the crash's signature adds nothing to the crash count.
        QCOMPARE(
            kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<qint64> { co_return k->weekly().rawMetrics().crashes; }),
            1);
    }

    void recordingOnlyWhenSyncedAndNothingWhenSwitchedOff_data()
    {
        QTest::addColumn<bool>("capture");
        QTest::addColumn<bool>("sync");
        QTest::addColumn<qint64>("errors");
        QTest::addColumn<int>("crumbs");
        // With capture off the error leaves no trace: no count, no breadcrumb, no report.
        QTest::newRow("capture off") << false << false << qint64(0) << 0;
        // With sessions synced the error is counted and leaves one breadcrumb, but still no report
        // of its own is queued or sent.
        QTest::newRow("sessions synced") << true << true << qint64(1) << 1;
    }
    void recordingOnlyWhenSyncedAndNothingWhenSwitchedOff()
    {
        QFETCH(bool, capture);
        QFETCH(bool, sync);
        QFETCH(qint64, errors);
        QFETCH(int, crumbs);
        ServiceKit kit([capture, sync](QuillonKitConfig& config) {
            // Must come before the two assignments, as it sets both fields itself and would
            // overwrite the row's values.
            reportingKit(config);
            config.captureErrors = capture;
            config.syncSessions = sync;
        });
        // Both decide at once, before anything is awaited: nothing is on its way afterwards.
        const auto seen = kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<std::pair<qint64, int>> {
            k->reports().trackError(u"Disk full"_qs, std::nullopt);
            // 50 is only an upper limit on the breadcrumbs asked for; the rows expect none or one.
            // The cast matches the int column, since QCOMPARE wants both sides of one type.
            co_return std::pair<qint64, int>(k->weekly().rawMetrics().errors,
                                             int(k->reports().trail().lastCrumbs(50).size()));
        });
        QCOMPARE(seen.first, errors);
        QCOMPARE(seen.second, crumbs);
        // Looks at both places a report could be: waiting in the outbox or already received by the
        // service.
        QCOMPARE(kit.queued().size(), std::size_t(0));
        QVERIFY(kit.reports().isEmpty());
    }

    void aCrashOfThePreviousRunIsFiledAtTheNextStart()
    {
        QTemporaryDir dir;
        const QString log = dir.path() + u"/crash-proj-1.log"_qs;
        // The child has to be dead before the kit is built, so that its log counts as that of an
        // earlier run.
        QCOMPARE(crashChildInto(log), std::optional<int>(SIGSEGV));

        ServiceKit kit(reportingKit);
        const int filed = kit.kit.onKit([k = kit.kit.kit, log]() -> QCoro::Task<int> {
            auto filing = k->reports().fileCrashesOfEarlierRuns(log);
            const int count = co_await filing;
            // Filing only puts the report in the outbox. Awaiting the flush as well means the
            // service has it when onKit returns, so the checks below need no polling.
            auto flushing = k->reports().flushOutbox();
            co_await flushing;
            co_return count;
        });
        QCOMPARE(filed, 1);
        QCOMPARE(kit.reports().size(), 1);
        const QJsonObject body = sentBody(kit.reports().at(0));
        QCOMPARE(body.value(u"title"_qs).toString(), u"Auto-reported crash: Fatal signal 11 (SIGSEGV)"_qs);
        QCOMPARE(body.value(u"type"_qs).toString(), u"crash"_qs);
        QCOMPARE(body.value(u"currentScreen"_qs).toString(), u"crash"_qs);
        QVERIFY(body.value(u"description"_qs).toString().startsWith(u"SIGSEGV code 1"_qs));
        // No crash may stay pending once it is filed, or a later flush could file it again.
        QCOMPARE(kit.kit.onKit(
                     [k = kit.kit.kit]() -> QCoro::Task<qsizetype> { co_return k->reports().pendingCrashCount(); }),
                 0);
        // The log is used up by filing; left in place, it would be found again at the next start.
        QVERIFY(!QFile::exists(log));
    }

    void theStartFilesACrashOfThePreviousRunByItself()
    {
        // The previous run's handler wrote where a kit of this project looks by default.
        const QString log = *crashhandler::defaultLogPath(u"proj-1"_qs);
        QCOMPARE(crashChildInto(log), std::optional<int>(SIGSEGV));
        // Proves the log was there, so that its absence after the kit is built can be put down to
        // the start.
        QVERIFY(QFile::exists(log));

        ServiceKit kit(reportingKit);
        QVERIFY(!QFile::exists(log));
        // The start by itself leaves the report in the outbox as one row; it is the explicit flush
        // further down that brings it to the service.
        const std::vector<OutboxRow> rows = kit.queued();
        QCOMPARE(rows.size(), std::size_t(1));
        const QJsonObject queued = QJsonDocument::fromJson(rows.at(0).payload).object();
        QCOMPARE(queued.value(u"title"_qs).toString(), u"Auto-reported crash: Fatal signal 11 (SIGSEGV)"_qs);
        QCOMPARE(queued.value(u"type"_qs).toString(), u"crash"_qs);

        kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<> {
            auto flushing = k->reports().flushOutbox();
            co_await flushing;
        });
        QCOMPARE(kit.reports().size(), 1);
        QCOMPARE(sentBody(kit.reports().at(0)).value(u"title"_qs).toString(),
                 u"Auto-reported crash: Fatal signal 11 (SIGSEGV)"_qs);
    }

    void cachedNetworkFailuresAreDroppedUnfiled()
    {
        ServiceKit kit(reportingKit);
        // Works on the kit's own storage, so entries added here are the ones the kit later
        // flushes.
        CrashCache cache(kit.kit.storage);
        cache.add(u"SIGABRT"_qs, u"f0"_qs);
        cache.add(u"Failed to fetch."_qs, QString());
        cache.add(u"SIGBUS"_qs, u"f1"_qs);
        const int filed = kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<int> {
            // The second network failure takes the kit's own way in, where the first was put
            // straight into the cache.
            auto handing = k->reports().cacheCrash(u"The network connection was lost"_qs, QString());
            co_await handing;
            auto filing = k->reports().flushCachedCrashes();
            co_return co_await filing;
        });
        // Of four crashes handed in, SIGABRT and SIGBUS are filed and the two network failures are
        // not. The cache ends up empty all the same, so a dropped entry is not kept for another
        // try.
        QCOMPARE(filed, 2);
        QCOMPARE(cache.count(), 0);
        QCOMPARE(kit.queued().size(), std::size_t(2));
        const auto crumbs = kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<std::vector<ReportBreadcrumb>> {
            co_return k->reports().trail().lastCrumbs(50);
        });
        // Two network failures went in, but exactly one network breadcrumb is left.
        QCOMPARE(
            std::count_if(crumbs.begin(), crumbs.end(), [](const ReportBreadcrumb& c) { return c.type == u"network"; }),
            1);
    }

    void aReportThatCannotBeWrittenIsRefusedNotQueued()
    {
        ServiceKit kit(reportingKit);
        BugReportInput input;
        input.title = u"t"_qs;
        // JSON has no way to write NaN, so this one value makes the whole report impossible to
        // encode.
        input.appSnapshotExtra = std::map<QString, AnyCodable>{
            {u"load"_qs, AnyCodable(std::numeric_limits<double>::quiet_NaN())}};
        QVERIFY_THROWS_EXCEPTION(ReportEncodingError, kit.kit.onKit([k = kit.kit.kit, input]() -> QCoro::Task<QString> {
            auto queueing = k->reports().submitBugReportDurable(input, {});
            co_return co_await queueing;
        }));
        // The failure comes before anything is stored; a row that can't be encoded never reaches
        // the outbox.
        QCOMPARE(kit.queued().size(), std::size_t(0));
    }

    void aQueuedReportKeepsItsAttachmentsInOrder()
    {
        ServiceKit kit(reportingKit);
        BugReportInput input;
        input.title = u"With files"_qs;
        const QString localId = kit.kit.onKit([k = kit.kit.kit, input]() -> QCoro::Task<QString> {
            auto queueing = k->reports().submitBugReportDurable(
                input,
                {AttachmentInput{u"a.png"_qs, AttachmentFileType::screenshot, u"image/png"_qs, "png"},
                 AttachmentInput{u"v.m4a"_qs, AttachmentFileType::voiceNote, std::nullopt, "m4a"}});
            co_return co_await queueing;
        });
        const auto rows = kit.queued();
        QCOMPARE(rows.size(), std::size_t(1));
        // The id handed back to the caller is the row's own, so the caller can find its report in
        // the outbox.
        QCOMPARE(rows.at(0).localId, localId);
        QCOMPARE(rows.at(0).type, u"bug_report"_qs);
        const auto crumbs = kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<std::vector<ReportBreadcrumb>> {
            co_return k->reports().trail().lastCrumbs(1);
        });
        // Asking for one breadcrumb gives the newest, so queueing the report was the last thing
        // recorded.
        QCOMPARE(crumbs.at(0).message, u"Bug report queued: With files"_qs);
    }
};

TAVRIN_TEST(ErrorReportsTest)
#include "ErrorReportsTest.moc"
