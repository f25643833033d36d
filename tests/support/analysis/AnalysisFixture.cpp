/*
 * Gives tests of the analyses canned reports, a view of the fresh part of the log, a gate on the
 * fake provider and a store with projects. The gate blocks a call in the hook the fake runs before
 * it answers, while the test waits by processing events, so the GUI thread stays live. The fixture
 * puts the fake into the store first and sets the watch folder last.
 */
#include "tests/support/analysis/AnalysisFixture.h"

#include "common/WibbeltLogger.h"
#include "tests/support/EventWaits.h"
#include "tests/support/TestEnv.h"

#include <QFileInfo>
#include <QTest>

namespace tavrin::test {

ReEntryReport deepReport(qint64 score)
{
    ReEntryReport report = scoreOnlyReport(score);
    report.vision = QStringLiteral("Make re-entry painless.");
    report.roadmap = std::vector<RoadmapItem>{
        {QStringLiteral("Ship 1.0"), QStringLiteral("Tag it"), std::nullopt, true}};
    // The six ratings are fixed, whatever `score` is: deepReport(90) still rates the tests at 40.
    report.dimensions = std::vector<DimensionScore>{
        {QStringLiteral("funktion"), QStringLiteral("Function"), 70, QStringLiteral("edge cases")},
        {QStringLiteral("code"), QStringLiteral("Code"), 65, QStringLiteral("one long file")},
        {QStringLiteral("tests"), QStringLiteral("Tests"), 40, QStringLiteral("no parser tests")},
        {QStringLiteral("doku"), QStringLiteral("Docs"), 55, QStringLiteral("no usage section")},
        {QStringLiteral("design"), QStringLiteral("Design"), 60, QStringLiteral("plain output")},
        {QStringLiteral("release"), QStringLiteral("Release"), 30, QStringLiteral("never tagged")}};
    return report;
}

ReEntryReport scoreOnlyReport(qint64 score)
{
    ReEntryReport report;
    report.overallGemScore = score;
    report.recency = 50;
    report.aiNote = QStringLiteral("note %1").arg(score);
    return report;
}

LogSince::LogSince()
{
    // Flushed first, or lines still buffered from before would land past m_start and count as new.
    WibbeltLogger::flush();
    m_start = QFileInfo(WibbeltLogger::logFilePath()).size();
}

QString LogSince::text() const
{
    WibbeltLogger::flush();
    // m_start counts bytes, so the cut comes before the decoding: one character may take several
    // bytes.
    return QString::fromUtf8(readFile(WibbeltLogger::logFilePath()).mid(m_start));
}

QString LogSince::lineWith(const QString& part) const
{
    const QStringList lines = text().split(QLatin1Char('\n'));
    for (const QString& line : lines)
        if (line.contains(part))
            return line;
    return {};
}

CallGate::CallGate(FakeAIProvider& fake) : m_fake(fake)
{
    // Captures the shared state, not `this`. `held` never falls, so it counts every call that
    // came, released ones too; once `open` is set, the predicate lets later calls pass at once.
    m_fake.setBeforeAnswer([state = m_state](const FakeAIProvider::Call&) {
        std::unique_lock lock(state->mutex);
        ++state->held;
        state->released.wait(lock, [&state] { return state->open; });
    });
}

CallGate::~CallGate()
{
    // Release first: clearing the hook would not wake the calls already waiting on the condition.
    release();
    m_fake.setBeforeAnswer({});
}

bool CallGate::waitHeld(int count, int timeoutMs)
{
    auto held = [state = m_state, count] {
        const std::lock_guard lock(state->mutex);
        return state->held >= count;
    };
    return QTest::qWaitFor(held, timeoutMs);
}

void CallGate::release()
{
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->open = true;
    }
    m_state->released.notify_all();
}

AnalysisFixture::AnalysisFixture(int projects)
{
    m_analyses = &store().attach<AnalysisStore>();
    store().setAIProvider(m_fake);
    m_base.watch(m_base.repositories(QStringLiteral("dev"), projectNames(projects)));
}

ProjectScanner::DiscoveredProject AnalysisFixture::project(int index)
{
    return store().state().discoveredProjects.at(size_t(index));
}

std::optional<WibbeltData> AnalysisFixture::record(int index)
{
    return StoreFixture::record(project(index).path);
}

void AnalysisFixture::waitIdle()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_analyses->idle(), 20000);
}

bool AnalysisFixture::awaitBool(QCoro::Task<bool> task)
{
    bool result = false;
    // The base's await takes a task without a value, so this wrapper stores the value in `result`.
    // The captures live in the lambda object, not in the coroutine, so both must last until the
    // await returns.
    auto keep = [&result](QCoro::Task<bool> inner) -> QCoro::Task<> { result = co_await inner; };
    await(keep(std::move(task)));
    return result;
}

} // namespace tavrin::test
