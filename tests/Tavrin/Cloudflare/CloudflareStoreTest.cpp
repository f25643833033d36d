// The Cloudflare slice against the real helper program and the fake account: scans and their
// errors, the runner's fallback, and advice changes with their undo, log and snapshot write.

#include "tests/Tavrin/Cloudflare/CloudflareRig.h"

#include "portfolio-library/Cloudflare/CloudflareFindings.h"

#include "tests/support/CapturedMessages.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Builds an advice whose id is the zone's id, a colon and the key, for example
// "0123456789abcdef0123456789abcdef:ssl" for the shop. The slice's results() and undoActions() are
// looked up by this id, so two advices with the same zone and key share one place there. A zone
// other than the shop gets the name "?".
Cloudflare::Advice advice(const QString& key, const QString& action, const QString& zoneId = shopZone().id)
{
    Cloudflare::Advice advice;
    advice.id = zoneId + QLatin1Char(':') + key;
    advice.zoneId = zoneId;
    advice.zoneName = zoneId == shopZone().id ? shopZone().name : QStringLiteral("?");
    advice.title = QStringLiteral("Advice ") + key;
    advice.action = action;
    return advice;
}

// Lists the changes the fake account recorded, in their order, each as method and path with a
// space between.
QStringList changedPaths(const FakeCloudflare& fake)
{
    QStringList paths;
    for (const FakeCloudflareChange& change : fake.changes())
        paths << QString::fromLatin1(change.method) + QLatin1Char(' ') + change.path;
    return paths;
}

} // namespace

// The tests that need an account build their own rig, so no change to the account passes from one
// to the next. The snapshot file has one fixed place for all of them, and a clean start depends on
// the rig's destructor removing it.
class CloudflareStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scanWritesTheSnapshotTheSliceReads()
    {
        CloudflareRig rig;
        QVERIFY(!rig.cloudflare->snapshot());
        rig.scan();
        QCOMPARE(rig.cloudflare->error(), std::nullopt);
        QVERIFY(!rig.cloudflare->scanning());
        const auto& snapshot = rig.cloudflare->snapshot();
        QVERIFY(snapshot);
        QCOMPARE(snapshot->zones.size(), 2u);
        QCOMPARE(snapshot->zones.front().serverErrors, 300);
        // The findings have to be exactly what the library derives from the held snapshot, and the
        // next check keeps two empty lists from passing.
        QCOMPARE(rig.cloudflare->findings(), Cloudflare::findings(*snapshot));
        QVERIFY(!rig.cloudflare->findings().empty());
        // Compares bytes: what the slice holds, encoded again, must give the file the helper
        // wrote, so nothing is lost in reading it.
        QCOMPARE(readFile(CloudflareStore::snapshotFile()), Cloudflare::encode(*snapshot).value_or(QByteArray()));
        QVERIFY(rig.cloudflare->canAct());
    }

    void failedScans_data()
    {
        QTest::addColumn<QByteArray>("script"); // empty: the real helper, the account answering 403
        QTest::addColumn<QString>("error");
        QTest::newRow("status without a word")
            << QByteArray("exit 2\n") << "The helper ended with status 2 without saying why.";
        // The spaces around the word and the line end of echo are cut from the error the slice
        // shows.
        QTest::newRow("error text") << QByteArray("echo ' broken ' >&2\nexit 1\n") << "broken";
        // Exit status 0 is not enough: the scan counts as failed when no readable snapshot file is
        // there afterwards.
        QTest::newRow("success without a snapshot")
            << QByteArray("echo ok\nexit 0\n") << "The scan left no snapshot that can be read.";
        QTest::newRow("account refuses") << QByteArray() << "Cloudflare answers 403: Injected failure";
    }
    void failedScans()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, error);
        CloudflareRig rig;
        if (script.isEmpty())
            rig.fake.fail(QStringLiteral("/zones?"), 403);
        else
            rig.helperScript(script);
        // The result is left unchecked because each row expects a failure; the checks below look
        // at the slice itself.
        rig.scan();
        QCOMPARE(rig.cloudflare->error().value_or(QString()), error);
        QVERIFY(!rig.cloudflare->scanning());
        // Holds for each row because the rig of the row before removed its snapshot file when it
        // ended.
        QVERIFY(!rig.cloudflare->snapshot());
    }

    void missingHelperRunsNothing()
    {
        CloudflareRig rig;
        // The slice asks the rig for its places through a function, so the scan below already
        // finds no helper.
        rig.places.helper.reset();
        rig.scan();
        QCOMPARE(rig.cloudflare->error().value_or(QString()), "The helper is missing from this build.");
        // The error alone would not tell whether something ran first; the fake account having seen
        // no request does.
        QVERIFY(rig.fake.requests().isEmpty());
    }

    void failedScanKeepsTheSnapshotAndAGoodOneClearsTheError()
    {
        CloudflareRig rig;
        QVERIFY(rig.scan());
        // Takes a value of its own and not a reference, so the comparison after the failed scan is
        // not the slice's snapshot against itself.
        const auto before = rig.cloudflare->snapshot();
        rig.fake.fail(QStringLiteral("/zones?"), 403, 2); // the runner's try and the direct one
        // scan() reports false here although a snapshot with zones is still held, because the
        // error is checked first.
        QVERIFY(!rig.scan());
        QCOMPARE(rig.cloudflare->error(), "Cloudflare answers 403: Injected failure");
        QCOMPARE(rig.cloudflare->snapshot(), before);
        // The pages go on showing the kept reading; the status line tells of the failed one.
        QCOMPARE(rig.fixture.store().state().statusLine(),
                 "⚠️ Cloudflare not read again: Cloudflare answers 403: Injected failure");
        // Both injected failures are used up by now, so this scan gets through without a reset of
        // the fake.
        QVERIFY(rig.scan());
        QCOMPARE(rig.cloudflare->error(), std::nullopt);
    }

    void unforcedScanWaitsSixHours_data()
    {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("runs");
        // The limit itself belongs to the waiting time's end: 21,540 seconds after the snapshot
        // nothing runs, at 21,600 the scan does.
        QTest::newRow("5 h 59 min") << qint64(6 * 3600 - 60) << false;
        QTest::newRow("6 h") << qint64(6 * 3600) << true;
    }
    void unforcedScanWaitsSixHours()
    {
        QFETCH(qint64, age);
        QFETCH(bool, runs);
        CloudflareRig rig;
        QVERIFY(rig.scan());
        const QDateTime at = rig.cloudflare->snapshot()->at;
        // The clock stands still at the snapshot's own time plus the age, so the seconds the test
        // itself takes cannot push the first row over the limit.
        rig.fixture.store().setClock([at, age] { return at.addSecs(age); });
        const qsizetype requests = rig.fake.requests().size();
        rig.fixture.await(rig.cloudflare->scanCloudflare(false));
        // A skipped scan gives no error to look at, so the test tells the two cases apart by
        // whether the account saw new requests.
        QCOMPARE(rig.fake.requests().size() > requests, runs);
    }

    void secondScanReturnsWhileTheFirstRuns()
    {
        CloudflareRig rig;
        // Slow answers keep the first scan under way while the second one is asked for.
        rig.fake.setLatency(150);
        QSignalSpy scans(rig.cloudflare.get(), &CloudflareStore::scanChanged);
        // A QCoro task starts when it is called and runs up to its first wait, so scanning() is
        // already true on the next line although nothing has been awaited.
        QCoro::Task<> first = rig.cloudflare->scanCloudflare(true);
        QVERIFY(rig.cloudflare->scanning());
        rig.fixture.await(rig.cloudflare->scanCloudflare(true));
        // Still scanning: the second call neither waited for the first nor cleared its flag on
        // return.
        QVERIFY(rig.cloudflare->scanning());
        rig.fixture.await(std::move(first));
        QVERIFY(!rig.cloudflare->scanning());
        // One signal for the start and one for the end of the first scan. A second call that
        // touched the flag would add to them.
        QCOMPARE(scans.size(), 2);
    }

    void readsFallBackToTheDirectRunChangesDoNot()
    {
        CloudflareRig rig;
        const QString log = rig.bin.path() + QStringLiteral("/runs");
        // This runner notes its words and fails without starting the helper, so a "direct" line in
        // the log can only come from a run that went around it.
        writeScript(rig.runnerPath(), "echo \"runner $*\" >> '" + log.toUtf8() + "'\nexit 1\n");
        rig.helperScript("echo \"direct $*\" >> '" + log.toUtf8() + "'\necho answered\n");
        const CloudflareHelper::Places places = rig.places;
        // The last argument tells a read (false) from a change (true), and it alone decides here
        // whether the direct run follows the runner's failure.
        const auto read = CloudflareHelper::run(places, {"cloudflare", "scan", "--domain", "d"},
                                                std::chrono::seconds(10), false);
        QVERIFY(read);
        QCOMPARE(read->output, "answered\n");
        QCOMPARE(QString::fromUtf8(readFile(log)),
                 "runner run wibbelt -- " + *places.helper + " cloudflare scan --domain d\n"
                     + "direct cloudflare scan --domain d\n");
        // The scripts append to the log, so the two lines of the read have to go before the change
        // is looked at.
        QFile::remove(log);
        const auto write = CloudflareHelper::run(places, {"cloudflare", "act", "z", "bot-on"}, std::chrono::seconds(10),
                                                 true);
        // A run that ended with a failure still gives a value, with the exit status in it.
        QVERIFY(write);
        QCOMPARE(write->exitCode, 1);
        // One line only: the change was tried through the runner and not repeated directly.
        QCOMPARE(QString::fromUtf8(readFile(log)),
                 "runner run wibbelt -- " + *places.helper + " cloudflare act z bot-on\n");
    }

    void helperIsFoundBesideTheApplicationOrInTheBuildTree_data()
    {
        QTest::addColumn<QStringList>("files"); // below the temporary folder; "+x": executable
        QTest::addColumn<QString>("found"); // empty: none
        // With a helper in both places, the one beside the application wins.
        QTest::newRow("beside") << QStringList{"app/brummholt-mcp+x", "brummholt_mcp/brummholt-mcp+x"}
                                << "app/brummholt-mcp";
        // The search starts in "app" and finds the helper in a folder next to it. The path is
        // compared as text, so it has to come back without a ".." in it.
        QTest::newRow("build tree") << QStringList{"brummholt_mcp/brummholt-mcp+x"} << "brummholt_mcp/brummholt-mcp";
        QTest::newRow("not executable") << QStringList{"app/brummholt-mcp"} << "";
        QTest::newRow("missing") << QStringList() << "";
    }
    void helperIsFoundBesideTheApplicationOrInTheBuildTree()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, found);
        const QTemporaryDir dir;
        // The folder the search starts from exists in each row, also in those that put no file
        // into it.
        QDir().mkpath(dir.path() + QStringLiteral("/app"));
        for (QString file : files) {
            // The "+x" mark is for the test alone and is cut off before the file is written.
            const bool executable = file.endsWith(QLatin1String("+x"));
            file.remove(QLatin1String("+x"));
            if (executable)
                writeScript(dir.path() + QLatin1Char('/') + file, "exit 0\n");
            else
                writeFile(dir.path() + QLatin1Char('/') + file, "exit 0\n");
        }
        QCOMPARE(CloudflareHelper::helperIn(dir.path() + QStringLiteral("/app")).value_or(QString()),
                 found.isEmpty() ? QString() : dir.path() + QLatin1Char('/') + found);
    }

    void secretsRunnerIsFoundOnTheSearchPath_data()
    {
        QTest::addColumn<QString>("place"); // "tools": the search path, "home": ~/bin, empty: nowhere
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("found");
        QTest::newRow("on the search path") << "tools" << true << true;
        QTest::newRow("in ~/bin") << "home" << true << true;
        QTest::newRow("not executable") << "tools" << false << false;
        // No file is written in this row, so its value for "executable" has no effect.
        QTest::newRow("nowhere") << "" << true << false;
    }
    void secretsRunnerIsFoundOnTheSearchPath()
    {
        QFETCH(QString, place);
        QFETCH(bool, executable);
        QFETCH(bool, found);
        const QTemporaryDir tools;
        const QByteArray previous = qgetenv("TAVRIN_TOOL_PATH");
        // qgetenv gives an empty array both for an unset and for an empty variable. This flag
        // keeps the two apart, so that the end of the test restores the state it found.
        const bool hadPrevious = qEnvironmentVariableIsSet("TAVRIN_TOOL_PATH");
        qputenv("TAVRIN_TOOL_PATH", tools.path().toUtf8());
        const QString homeBin = QDir::homePath() + QStringLiteral("/bin");
        QDir().mkpath(homeBin);
        const QString folder = place == QLatin1String("home") ? homeBin : tools.path();
        const QString runner = folder + QStringLiteral("/verwahrix");
        if (!place.isEmpty()) {
            if (executable)
                writeScript(runner, "exit 0\n");
            else
                writeFile(runner, "exit 0\n");
        }
        // The result is kept and compared last. A failing QCOMPARE leaves the function at once,
        // and the file in ~/bin and the changed search path would then stay for the tests that
        // follow.
        const std::optional<QString> located = CloudflareHelper::locate().secretsRunner;
        // Runs in each row; where no file was written there, the removal just fails and changes
        // nothing.
        QFile::remove(homeBin + QStringLiteral("/verwahrix"));
        if (hadPrevious)
            qputenv("TAVRIN_TOOL_PATH", previous);
        else
            qunsetenv("TAVRIN_TOOL_PATH");
        QCOMPARE(located.value_or(QString()), found ? runner : QString());
    }

    void zoneChangeWithoutTheRunnerRunsNothing()
    {
        // Without the runner the scan still works, because the rig puts the account's token into
        // the environment. That is enough for a read, but not for the change below.
        CloudflareRig rig(false);
        QVERIFY(rig.scan());
        // act() answers with a pair: whether the change was made, and the words for the user.
        const auto outcome = rig.await(
            rig.cloudflare->act(Cloudflare::Act::BotOn, rig.cloudflare->snapshot()->zones.front()));
        QCOMPARE(outcome.first, false);
        QCOMPARE(outcome.second,
                 "Cloudflare did not answer — whether anything changed shows on the page after reloading.");
        // The message leaves open whether anything changed, so the account itself is asked.
        QVERIFY(rig.fake.changes().empty());
    }

    // Without the runner the token kept in the desktop's secrets store may change the account.
    void keptTokenChangesWithoutTheRunner_data()
    {
        QTest::addColumn<QString>("kept"); // "fake": the account's token; "none": the store holds none
        QTest::addColumn<bool>("asked"); // whether the store is asked at all
        QTest::addColumn<bool>("changed");
        QTest::newRow("kept token") << "fake" << true << true;
        // A store without a token and no store at all are different cases: in this row the
        // function is set and returns nothing, in the next it is not set. Neither may change the
        // account.
        QTest::newRow("store holds none") << "none" << true << false;
        QTest::newRow("no store") << "none" << false << false;
    }
    void keptTokenChangesWithoutTheRunner()
    {
        QFETCH(QString, kept);
        QFETCH(bool, asked);
        QFETCH(bool, changed);
        CloudflareRig rig(false);
        QVERIFY(rig.scan());
        // From here only the store may hold a token.
        qunsetenv("CLOUDFLARE_API_TOKEN");
        const std::optional<QString> token = kept == QLatin1String("fake") ? std::optional(rig.fake.token())
                                                                           : std::nullopt;
        if (asked)
            rig.places.keptToken = [token] { return token; };
        const auto outcome = rig.await(
            rig.cloudflare->act(Cloudflare::Act::BotOn, rig.cloudflare->snapshot()->zones.front()));
        QCOMPARE(outcome.first, changed);
        // Checked on the account and not only on the answer, so a change that went through but was
        // reported as failed would show.
        QCOMPARE(rig.fake.changes().size(), changed ? 1u : 0u);
        if (changed)
            QCOMPARE(outcome.second, "Bot Fight Mode turned on.");
        QCOMPARE(rig.fake.refused(), QStringList());
    }

    void keptTokenGoesInTheEnvironmentNeverOnTheCommandLine()
    {
        CloudflareRig rig(false);
        // The rig had set the variable. With it gone, a token the script sees can only have come
        // from keptToken.
        qunsetenv("CLOUDFLARE_API_TOKEN");
        const QString log = rig.bin.path() + QStringLiteral("/runs");
        // Writes the command line and the token variable as two separate lines, which shows by
        // which of the two ways the token arrived.
        rig.helperScript("echo \"$*\" >> '" + log.toUtf8() + "'\necho \"token=$CLOUDFLARE_API_TOKEN\" >> '"
                         + log.toUtf8() + "'\necho done\n");
        CloudflareHelper::Places places = rig.places;
        places.keptToken = [] { return std::optional<QString>(QStringLiteral("kept-token-0123456789abcdef")); };
        const auto write = CloudflareHelper::run(places, {"cloudflare", "act", "z", "bot-on"}, std::chrono::seconds(10),
                                                 true);
        QVERIFY(write);
        QCOMPARE(write->output, "done\n");
        // The first line is the whole command line, so the token would be seen there if it were
        // passed as an argument.
        QCOMPARE(QString::fromUtf8(readFile(log)), "cloudflare act z bot-on\ntoken=kept-token-0123456789abcdef\n");
    }

    // A failed run leaves the start of the helper's error output in the log, the token it was
    // given masked: a sanitizer's report or a crash says there what the status alone does not.
    void aFailedRunLogsTheHelpersErrorOutput_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("logged"); // empty: nothing of the run is logged
        // The two lines of error output become one: the line end and the indent of "  Write of
        // size 8" shrink to a single space after "data race".
        QTest::newRow("a sanitizer's report")
            << QByteArray(
                   "echo '==7==WARNING: ThreadSanitizer: data race' >&2\necho '  Write of size 8' >&2\nexit 66\n")
            << "brummholt-mcp ended with status 66: ==7==WARNING: ThreadSanitizer: data race Write of size 8";
        // The shell puts the real token into its error output, and the log must show "***" in its
        // place.
        QTest::newRow("the token in its words") << QByteArray("echo \"refused $CLOUDFLARE_API_TOKEN\" >&2\nexit 1\n")
                                                << "brummholt-mcp ended with status 1: refused ***";
        // The shell kills itself, so there is no exit status to report and the log names the
        // signal instead.
        QTest::newRow("killed") << QByteArray("kill -9 $$\n") << "brummholt-mcp was ended by signal 9";
        QTest::newRow("answered") << QByteArray("echo '{}'\n") << QString();
    }
    void aFailedRunLogsTheHelpersErrorOutput()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, logged);
        CloudflareRig rig(false);
        rig.helperScript(script);
        CloudflareHelper::Places places = rig.places;
        places.keptToken = [] { return std::optional<QString>(QStringLiteral("kept-token-0123456789abcdef")); };
        // Has to exist before the run, since it can hold only what is logged during its lifetime.
        const test::CapturedMessages messages;
        // A value comes back in each row, also for the killed helper; how the run ended has to be
        // read from it.
        QVERIFY(CloudflareHelper::run(places, {"cloudflare", "act", "z", "bot-on"}, std::chrono::seconds(10), true));
        // Checked in each row, whatever the helper printed, because a masked line would not rule
        // out a second one with the token in it.
        QVERIFY(!messages.atInfoOrAbove(u"kept-token-0123456789abcdef"_qs));
        // Looks for the program's name alone, so that any line about the run fails the check,
        // whatever its wording.
        if (logged.isEmpty())
            QVERIFY(!messages.atInfoOrAbove(u"brummholt-mcp"_qs));
        else
            QVERIFY2(messages.atInfoOrAbove(logged), qPrintable(logged));
    }

    void zoneReads_data()
    {
        QTest::addColumn<QByteArray>("script"); // empty: the real helper
        QTest::addColumn<bool>("read");
        QTest::newRow("real helper") << QByteArray() << true;
        QTest::newRow("not JSON") << QByteArray("echo 'not json'\n") << false;
        // The exit status counts as well as the output: what was printed before a failing end is
        // not used.
        QTest::newRow("JSON with a failed status") << QByteArray("echo '{}'\necho '[]'\nexit 1\n") << false;
    }
    void zoneReads()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, read);
        CloudflareRig rig;
        // The scan needs the real helper to get a zone to ask about; the row's script takes its
        // place only afterwards.
        QVERIFY(rig.scan());
        const Cloudflare::Zone zone = rig.cloudflare->snapshot()->zones.front();
        if (!script.isEmpty())
            rig.helperScript(script);
        QCOMPARE(rig.await(rig.cloudflare->zoneState(zone)).has_value(), read);
        // Both reads go through the same helper, so a script that spoils one has to spoil the
        // other too.
        QCOMPARE(rig.await(rig.cloudflare->errorPaths(zone.id)).has_value(), read);
    }

    void settingIsAppliedLoggedAndUndoneWritingOnlyItsZone()
    {
        CloudflareRig rig;
        QVERIFY(rig.scan());
        // A newer scan wrote the file meanwhile: its reading must survive the change's write.
        std::optional<Cloudflare::Snapshot> read = Cloudflare::load(CloudflareStore::snapshotFile());
        QVERIFY(read && read->states);
        Cloudflare::Snapshot newer = std::move(*read);
        // These two values differ from the reading the slice holds in memory. If it wrote that one
        // back, they would be gone from the file.
        newer.days = 30;
        newer.problems = {QStringLiteral("newer scan")};
        QVERIFY(Cloudflare::write(CloudflareStore::snapshotFile(), newer));

        // The action names the setting and the wanted value, "setting:ssl=strict". The shop starts
        // with "flexible", so the change has something to do and something to go back to.
        const Cloudflare::Advice ssl = advice(QStringLiteral("ssl"), QStringLiteral("setting:ssl=strict"));
        QVERIFY(rig.await(rig.cloudflare->apply(ssl)));
        QCOMPARE(rig.fake.zone(shopZone().id).settings.at(QStringLiteral("ssl")), "strict");
        QCOMPARE(rig.cloudflare->results().at(ssl.id), "Changed: SSL mode from “flexible” to “strict”.");
        // The undo is an action of the same form with the value from before the change, so it can
        // be run like any other.
        QCOMPARE(rig.cloudflare->undoActions().at(ssl.id), "setting:ssl=flexible");
        QCOMPARE(rig.cloudflare->changes().size(), 1u);
        QCOMPARE(rig.cloudflare->changes().front().id, ssl.id);
        QCOMPARE(rig.cloudflare->changes().front().message, rig.cloudflare->results().at(ssl.id));
        QVERIFY(!rig.cloudflare->running(ssl.id));

        const auto written = Cloudflare::load(CloudflareStore::snapshotFile());
        QVERIFY(written && written->states);
        // Finding 30 days and the newer problem text shows that the change was put into the file
        // as it stood and not into the slice's older reading.
        QCOMPARE(written->days, 30);
        QCOMPARE(written->problems, newer.problems);
        QCOMPARE(written->states->at(shopZone().id).settings->at(QStringLiteral("ssl")), "strict");
        // The other zone's state must be equal as a whole, since the change concerned the shop
        // alone.
        QCOMPARE(written->states->at(otherZone().id), newer.states->at(otherZone().id));
        QVERIFY(rig.cloudflare->snapshot() && rig.cloudflare->snapshot()->states);
        // The slice's own snapshot takes over the changed zone too; otherwise the pages would go
        // on showing the old value until the next load.
        QCOMPARE(rig.cloudflare->snapshot()->states->at(shopZone().id), written->states->at(shopZone().id));

        const QDateTime undoneAt(QDate(2026, 3, 1), QTime(9, 30), QTimeZone::utc());
        // A fixed clock lets the time of the undo be compared exactly.
        rig.fixture.store().setClock([undoneAt] { return undoneAt; });
        rig.fixture.await(rig.cloudflare->undo(rig.cloudflare->changes().front()));
        QCOMPARE(rig.fake.zone(shopZone().id).settings.at(QStringLiteral("ssl")), "flexible");
        // The log keeps the change, marked as undone.
        QCOMPARE(rig.cloudflare->changes().size(), 1u);
        QCOMPARE(rig.cloudflare->changes().front().id, ssl.id);
        QCOMPARE(rig.cloudflare->changes().front().undoneAt, undoneAt);
        // With the undo gone from the map, the same change is not offered for undoing twice.
        QVERIFY(!rig.cloudflare->undoActions().contains(ssl.id));
        QCOMPARE(rig.fake.refused(), QStringList());

        // Applied again, the new change comes first and the undone one stays below it.
        QVERIFY(rig.await(rig.cloudflare->apply(ssl)));
        // An undone entry is closed: applying the advice again adds a new one and does not replace
        // it.
        QCOMPARE(rig.cloudflare->changes().size(), 2u);
        QCOMPARE(rig.cloudflare->changes().front().undoneAt, std::nullopt);
        QCOMPARE(rig.cloudflare->changes().back().undoneAt, undoneAt);
    }

    void applyingTwiceKeepsTheFirstUndoAndOneEntry()
    {
        CloudflareRig rig;
        QVERIFY(rig.scan());
        const Cloudflare::Advice ssl = advice(QStringLiteral("ssl"), QStringLiteral("setting:ssl=strict"));
        QVERIFY(rig.await(rig.cloudflare->apply(ssl)));
        const QDateTime first = rig.cloudflare->changes().front().at;
        // Five seconds lie between the two runs, so the time in the log tells which of them the
        // entry belongs to.
        rig.fixture.store().setClock([first] { return first.addSecs(5); });
        QVERIFY(rig.await(rig.cloudflare->apply(ssl)));
        // At the second run the setting is already "strict". An undo taken from that state would
        // lead back to "strict" and the first value, "flexible", would be lost.
        QCOMPARE(rig.cloudflare->undoActions().at(ssl.id), "setting:ssl=flexible");
        QCOMPARE(rig.cloudflare->changes().size(), 1u);
        // There is still one entry, and it now carries the time of the second run.
        QCOMPARE(rig.cloudflare->changes().front().at, first.addSecs(5));
    }

    void changesWithoutUndoLeaveNoLogEntry()
    {
        CloudflareRig rig;
        QVERIFY(rig.scan());
        const Cloudflare::Advice bot = advice(QStringLiteral("bot"), QStringLiteral("bot-on"));
        QVERIFY(rig.await(rig.cloudflare->apply(bot)));
        QCOMPARE(rig.cloudflare->results().at(bot.id), "Bot Fight Mode turned on.");
        // Turning Bot Fight Mode on gives no undo, and without one the change appears in the
        // results but not in the log.
        QVERIFY(rig.cloudflare->undoActions().empty());
        QVERIFY(rig.cloudflare->changes().empty());
        const Cloudflare::Advice scanner = advice(QStringLiteral("scanner"), QStringLiteral("scanner-on"));
        QVERIFY(rig.await(rig.cloudflare->apply(scanner)));
        // This change has an opposite action and therefore gets its log entry, the first one, as
        // the bot change left none.
        QCOMPARE(rig.cloudflare->undoActions().at(scanner.id), "scanner-off");
        QCOMPARE(rig.cloudflare->changes().size(), 1u);
    }

    void failedUndoKeepsTheEntry()
    {
        CloudflareRig rig;
        QVERIFY(rig.scan());
        const Cloudflare::Advice ssl = advice(QStringLiteral("ssl"), QStringLiteral("setting:ssl=strict"));
        QVERIFY(rig.await(rig.cloudflare->apply(ssl)));
        // Set after the change has gone through, so that the failure meets the undo alone.
        rig.fake.fail(QStringLiteral("/zones/") + shopZone().id + QStringLiteral("/settings"), 403);
        rig.fixture.await(rig.cloudflare->undo(rig.cloudflare->changes().front()));
        QCOMPARE(rig.cloudflare->changes().size(), 1u);
        // The undo stays on offer after the failure and can be tried again, while the result tells
        // what went wrong.
        QCOMPARE(rig.cloudflare->undoActions().at(ssl.id), "setting:ssl=flexible");
        QVERIFY(rig.cloudflare->results().at(ssl.id).contains(QLatin1String("403")));
    }

    void batchStopsAtTheFirstFailure()
    {
        CloudflareRig rig;
        QVERIFY(rig.scan());
        const int done = rig.await(
            rig.cloudflare->applyAll({advice(QStringLiteral("bot"), QStringLiteral("bot-on")),
                                      advice(QStringLiteral("tls"), QStringLiteral("setting:min_tls_version=0.9")),
                                      advice(QStringLiteral("scanner"), QStringLiteral("scanner-on"))}));
        // The number counts the advices that went through. The first does, the second asks for a
        // TLS version that is not accepted, and the third is not reached, which gives 1.
        QCOMPARE(done, 1);
        QCOMPARE(changedPaths(rig.fake).size(), 1);
        // A failed advice would leave a result with its reason; no result at all means that this
        // one was not started.
        QVERIFY(!rig.cloudflare->results().contains(shopZone().id + QStringLiteral(":scanner")));
    }

    void runsThatCannotStartChangeNothing_data()
    {
        QTest::addColumn<QString>("zoneId");
        QTest::addColumn<bool>("twice");
        QTest::newRow("zone not in the snapshot") << "00000000000000000000000000000000" << false;
        QTest::newRow("same advice while it runs") << shopZone().id << true;
    }
    void runsThatCannotStartChangeNothing()
    {
        QFETCH(QString, zoneId);
        QFETCH(bool, twice);
        CloudflareRig rig;
        QVERIFY(rig.scan());
        // The delay keeps the first run under way when the same advice is asked for again.
        rig.fake.setLatency(100);
        const Cloudflare::Advice bot = advice(QStringLiteral("bot"), QStringLiteral("bot-on"), zoneId);
        // Filled only in the row that applies the advice twice. The task starts as soon as it is
        // made, so the advice is already running when the next call comes.
        std::optional<QCoro::Task<bool>> first;
        if (twice)
            first.emplace(rig.cloudflare->apply(bot));
        QCOMPARE(rig.await(rig.cloudflare->apply(bot)), false);
        // A call that is turned away writes no result, and the first run, where there is one, has
        // not finished yet.
        QVERIFY(!rig.cloudflare->results().contains(bot.id));
        // Also ends the first run before the rig is taken down, and shows that the refused call
        // did not disturb it.
        if (first)
            QVERIFY(rig.await(std::move(*first)));
        QCOMPARE(changedPaths(rig.fake).size(), twice ? 1 : 0);
    }

    void onlyTheRunnersTokenMayAct_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("canAct");
        QTest::newRow("secrets runner") << "verwahrix" << true;
        QTest::newRow("wrangler login") << "wrangler" << false;
        QTest::newRow("none") << "" << false;
    }
    void onlyTheRunnersTokenMayAct()
    {
        QFETCH(QString, source);
        QFETCH(bool, canAct);
        CloudflareRig rig;
        // Before any snapshot is held, the source of the token is unknown and changes are not
        // allowed.
        QVERIFY(!rig.cloudflare->canAct());
        // Written by hand with a time and a source but no zones, so that the rows differ in the
        // source alone and no helper has to run.
        Cloudflare::Snapshot snapshot;
        snapshot.at = QDateTime::currentDateTimeUtc();
        snapshot.tokenSource = source;
        QVERIFY(Cloudflare::write(CloudflareStore::snapshotFile(), snapshot));
        // Reads the file without a scan, so the source is the one the row gave and not the one the
        // rig's runner would lead to.
        rig.cloudflare->loadCloudflare();
        QCOMPARE(rig.cloudflare->canAct(), canAct);
    }
};

// The class with Q_OBJECT stands in a .cpp file, so the code moc makes for it has to be included
// below it; without that the test would not link.
TAVRIN_TEST(CloudflareStoreTest)
#include "CloudflareStoreTest.moc"
