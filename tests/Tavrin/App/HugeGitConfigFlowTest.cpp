#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Records/ProjectScanner.h"
#include "tests/support/AppLog.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/ProcessMemory.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// What the issue met: a repository configuration of some 200 MB of filter sections.
constexpr qint64 hugeConfigBytes = qint64(200) << 20;
// What the hostile run may map beyond the plain run's most: its threads' heaps take address
// space in steps of 64 MB, so two runs of the same work differ by a few of them.
constexpr quint64 addressSpaceHeadroom = quint64(768) << 20;
// A few MB: what two runs of the same work differ by in what they held at most.
constexpr qint64 peakSlack = qint64(12) << 20;

// Appends `bytes` of [filter "…"] sections to the configuration of `repository`, as one block
// written again and again; false when the disk took less.
bool fillWithFilterSections(const QString& repository, qint64 bytes)
{
    QByteArray block;
    for (int i = 0; block.size() < (1 << 20); ++i)
        block += "[filter \"f" + QByteArray::number(i).rightJustified(140, '0') + "\"]\n\tclean = x\n";
    QFile config(repository + u"/.git/config"_qs);
    if (!config.open(QIODevice::Append))
        return false;
    for (qint64 written = 0; written < bytes; written += block.size())
        if (config.write(block) != block.size())
            return false;
    return true;
}

QJsonObject recordedGitFacts(const QString& projectPath)
{
    return QJsonDocument::fromJson(test::readFile(ProjectScanner::recordPath(projectPath)))
        .object()
        .value(u"git"_qs)
        .toObject();
}

// What one run of the program over its one repository showed.
struct TickedTwice {
    QString failure; // empty when both ticks ended with the program running
    qint64 peak = 0; // VmHWM
    qint64 addressSpace = 0; // VmPeak
    QJsonObject facts; // the record's git facts after the ticks
    QString log;
};

// A tick whose daily part stamps a time other than `before`. The last tick still runs its later
// part after its stamp (the AI runs it plans), and a tick asked for meanwhile is left out, saying
// so in the log: it is asked for again once that one has ended.
bool tickUntilItRuns(RunningApp& app, const QString& before)
{
    const QString leftOutLine = u"a tick is already running, this one is left out"_qs;
    const QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired()) {
        const qsizetype leftOutBefore = test::appLogText().count(leftOutLine);
        if (!app.action(u"maintenanceTick"_qs).success)
            return false;
        const auto stamped = [&](const QString& v) { return v != u"-" && v != before; };
        const bool seen = app.waitForState(
            u"maintenance.lastDailyRun"_qs,
            [&](const QString& v) { return stamped(v) || test::appLogText().count(leftOutLine) > leftOutBefore; },
            int(std::max<qint64>(deadline.remainingTime(), 1)));
        if (stamped(app.lastState(u"maintenance.lastDailyRun"_qs)))
            return true;
        if (!seen)
            return false;
    }
    return false;
}

// Two maintenance ticks, one after the other, each waited for to its end (its stamp of the daily
// run, in whole seconds, moves on), then what the program held at most, read before it quits.
TickedTwice tickTwice(RunningApp& app, const QString& project)
{
    TickedTwice run;
    if (!app.start(120000))
        return {app.error()};
    QString stamp = u"-"_qs;
    for (int tick = 1; tick <= 2; ++tick) {
        const QDateTime after = QDateTime::currentDateTimeUtc();
        // A stamp in the second the last one was made in would not tell this tick's end.
        if (!QTest::qWaitFor(
                [&] { return QDateTime::currentDateTimeUtc().toSecsSinceEpoch() > after.toSecsSinceEpoch(); }, 5000))
            return {u"the clock did not move on before tick %1"_qs.arg(tick)};
        if (!tickUntilItRuns(app, stamp))
            return {u"tick %1 did not end: %2; %3"_qs.arg(tick).arg(app.lastState(u"maintenance.lastDailyRun"_qs),
                                                                    app.exitInfo())};
        stamp = app.lastState(u"maintenance.lastDailyRun"_qs);
    }
    run.peak = test::peakResidentBytesOf(app.processId());
    run.addressSpace = test::peakAddressSpaceOf(app.processId());
    run.facts = recordedGitFacts(project);
    run.log = test::appLogText();
    if (!app.running())
        run.failure = u"the program ended: "_qs + app.exitInfo();
    else if (!app.stop())
        run.failure = u"the program did not quit cleanly: "_qs + app.exitInfo();
    return run;
}

} // namespace

// The real program watching one repository whose .git/config holds 200 MB of filter sections,
// under an address-space limit set before it starts (what the same run over a plain repository
// mapped at most, and room for a few more heaps): over two maintenance ticks it lives on, holds
// within a few MB of what the plain run held, writes no git figure into the record, and the log
// says once why git could not run there.
class HugeGitConfigFlowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>(BridgeFlowFixture::Screen::offscreen);
        QVERIFY(m_flow->ready());
    }
    void cleanup() { m_flow->reset(); }

    void aRepositoryGitCannotRunInIsToldOnceAndCostsNothing()
    {
        RunningApp::Options options;
        options.repositories = {u"work"_qs};
        // Every tick runs the daily part, with its git facts, as the first after each scan's
        // interval does.
        options.configure = [](WibbeltConfig& config) { config.scanIntervalHours = 0; };
        RunningApp& plainApp = m_flow->prepare(options);
        const QString plainProject = plainApp.projectPath(u"work"_qs);
        const TickedTwice plain = tickTwice(plainApp, plainProject);
        QVERIFY2(plain.failure.isEmpty(), qPrintable(plain.failure + u"\n"_qs + plain.log.right(3000)));
        QCOMPARE(plain.facts.value(u"is_repo"_qs).toBool(), true);
        QVERIFY(plain.peak > 0 && plain.addressSpace > 0);
        m_flow->reset();

        // Where the program cannot start under the limit, its memory is held by the plain build's run.
        if constexpr (test::addressSpaceCanBeLimited)
            options.addressSpace = quint64(plain.addressSpace) + addressSpaceHeadroom;
        RunningApp& app = m_flow->prepare(options);
        const QString project = app.projectPath(u"work"_qs);
        const bool filled = fillWithFilterSections(project, hugeConfigBytes);
        const TickedTwice hostile = filled ? tickTwice(app, project)
                                           : TickedTwice{u"the configuration was not written"_qs};
        QFile::remove(project + u"/.git/config"_qs);
        QVERIFY2(hostile.failure.isEmpty(), qPrintable(hostile.failure + u"\n"_qs + hostile.log.right(3000)));

        QVERIFY2(!hostile.facts.contains(u"is_repo"_qs), QJsonDocument(hostile.facts).toJson().constData());
        const QString told = u"git could not run in "_qs + project + u" ("_qs;
        QVERIFY2(hostile.log.count(told) == 1, qPrintable(hostile.log.right(6000)));
        const qsizetype at = hostile.log.indexOf(told);
        const QString line = hostile.log.mid(at, hostile.log.indexOf(u'\n', at) - at);
        QVERIFY2(
            line.contains(u"(its configuration file "_qs + project + u"/.git/config is not read: it is larger than"_qs),
            qPrintable(line));
        qInfo().noquote()
            << u"at most %1 MB over a plain repository, %2 MB over the huge one under a limit of %3 MB; %4"_qs
                   .arg(plain.peak >> 20)
                   .arg(hostile.peak >> 20)
                   .arg(options.addressSpace >> 20)
                   .arg(line);
        if constexpr (test::residentMemoryIsJudged)
            QVERIFY2(
                hostile.peak < plain.peak + peakSlack,
                qPrintable(u"%1 MB at most over a plain repository, %2 MB over the huge one"_qs.arg(plain.peak >> 20)
                               .arg(hostile.peak >> 20)));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(HugeGitConfigFlowTest)
#include "HugeGitConfigFlowTest.moc"
