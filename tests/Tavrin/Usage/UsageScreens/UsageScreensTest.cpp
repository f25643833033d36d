/*
 * Opens the limit and token pages in a real main window at two sizes, saves pictures of them and
 * checks that no label is cut and nothing scrolls sideways. Each test first puts its data in
 * place, as files for the limits and as store values for the tokens, then registers the views with
 * a clock that stands still and hands over to look. That helper shows the route, waits for the
 * page and for background reading to end, and only then takes pictures. The window is shared
 * through MainWindow and released after each data row.
 */
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/ViewState.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Usage/LimitWatch.h"
#include "Tavrin/Usage/TokenPeriod.h"
#include "Tavrin/Usage/Views/ClaudeTokensPage.h"
#include "Tavrin/Usage/Views/LimitsPage.h"
#include "Tavrin/Usage/Views/UsageViews.h"
#include "tests/Tavrin/Usage/Limits/LimitFiles.h"
#include "tests/Tavrin/Usage/UsageOf.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/screen/ScreenChecks.h"
#include "tests/support/screen/XScreen.h"
#include "tests/support/shell/ShellFixture.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using ClaudeUsage::Window;
using test::ShellFixture;

namespace {

// The recorded readings: Claude's five-hour window well used and a week that runs out before
// its reset; Codex's week first, as its log lists it.
void recordScreenLimits(const QDateTime& now)
{
    // Claude's week is 64% used with 302400 seconds, three and a half days, to go. That is half
    // the week, so it projects to 128% and the page has a forecast to show.
    test::writeFileAt(ClaudeUsage::limitsFilePath(),
                      test::claudeLimitsFile({{Window::fiveHour, 72.4, now.addSecs(2 * 3600 + 900), now.addSecs(-240)},
                                              {Window::sevenDay, 64, now.addSecs(302400), now.addSecs(-240)}}));
    test::writeCodexLog(test::homeDir(),
                        test::codexLogLine({Window::fiveHour, 18, now.addSecs(4 * 3600), now.addSecs(-600)},
                                           {Window::sevenDay, 41.6, now.addDays(5), now.addSecs(-600)}),
                        now.addSecs(-600));
}

// A day-by-day history of realistic folders, today and earlier this year; models by family, as
// the history keeps them.
ClaudeTokenHistory::Rollup screenHistory()
{
    // Each entry holds four counts, the last of them cache reads. Folders below the home folder
    // stand beside one outside it and one with a very long name, which puts the label check to
    // work.
    const QString dev = test::homeDir() + u"/dev/"_qs;
    ClaudeTokenHistory::Rollup rollup;
    ClaudeTokenHistory::Day& today = rollup.days[u"2026-12-17"_qs];
    today.projects[dev + u"shop-backend"_qs] = {1200000, 310000, 2400000, 41000000};
    today.projects[dev + u"shop-backend/services/payment-gateway-integration"_qs] = {480000, 95000, 700000, 9000000};
    today.projects[dev + u"handbook"_qs] = {220000, 41000, 90000, 2000000};
    today.projects[u"/srv/experiments/very-long-folder-name-for-a-throwaway-prototype-of-the-search-index"_qs] = {
        15000, 2200, 0, 0};
    today.projects[QString()] = {900, 120, 0, 0};
    today.models[u"Opus"_qs] = {1400000, 390000, 2900000, 48000000};
    today.models[u"Sonnet"_qs] = {515000, 58320, 290000, 4000000};
    // A day outside the current week and month, so it matters to the year's view. Nothing is
    // written through `today` after this second lookup, so it need not stay valid once `days`
    // grows.
    ClaudeTokenHistory::Day& spring = rollup.days[u"2026-03-02"_qs];
    spring.projects[dev + u"handbook"_qs] = {9000000, 800000, 1000000, 90000000};
    spring.models[u"Sonnet"_qs] = {9000000, 800000, 1000000, 90000000};
    return rollup;
}

QDateTime tokenScreenNow()
{
    // Falls on the day screenHistory keys as 2026-12-17; if one moves without the other, the page
    // has no usage for today.
    return QDateTime(QDate(2026, 12, 17), QTime(15, 40), QTimeZone::utc());
}

QScrollArea* scrollAreaOf(QWidget* page)
{
    // The search starts at the page itself and climbs its parents; the result is null when no
    // scroll area encloses it.
    for (QWidget* up = page; up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up))
            return area;
    return nullptr;
}

} // namespace

// The limit and token pages in the main window, as a user sees them on a display, at the usual
// window size and at the window's smallest: the top of each page and its end.
class UsageScreensTest final : public QObject {
    Q_OBJECT

    QTemporaryDir m_transcripts;
    QLocale m_locale;

    // Shows `route`, checks what a person would object to and keeps a picture of the page's top
    // and of its end.
    static void addSizes()
    {
        // The row names end up in the picture names through currentDataTag, so the two sizes don't
        // overwrite each other's pictures.
        QTest::addColumn<QSize>("size");
        QTest::newRow("1440x900") << QSize(1440, 900);
        QTest::newRow("minimum") << QSize(1100, 700);
    }

    // A failed check returns from this helper alone: the calling test goes on with its next line,
    // though QtTest has already recorded the failure.
    void look(const QString& route, QSize size, const QString& name, const std::function<QWidget*()>& page)
    {
        MainWindow::show(MainList::Mac, route);
        MainWindowView* window = MainWindow::window();
        QVERIFY(window);
        window->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // A window can't be smaller than its minimum, so the expected size is raised to that
        // minimum where it is larger.
        QCOMPARE(window->size(), size.expandedTo(window->minimumSize()));
        QTRY_VERIFY(page());
        // The readings are read on the I/O pool and arrive as queued calls.
        QVERIFY(test::waitForPoolWorkEnded());
        // Fetched again after the wait, so the checks run on the page that stands once the
        // readings have arrived.
        QWidget* shown = page();
        QScrollArea* area = scrollAreaOf(shown);
        QVERIFY(area);
        const QString tag = name + u'-' + QString::fromUtf8(QTest::currentDataTag());
        // The top has to be taken before the scroll bar moves; the second picture then shows the
        // end.
        QVERIFY(test::xscreen::save(test::xscreen::drawnGrab(*window), tag));
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QVERIFY(test::xscreen::save(test::xscreen::drawnGrab(*window), tag + u"-end"_qs));
        // Tried repeatedly, since a layout may still settle; on failure the message lists the
        // labels that are cut.
        QTRY_VERIFY2(test::screenChecks::cutLabels(*shown).isEmpty(),
                     qPrintable(test::screenChecks::cutLabels(*shown).join(u" | "_qs)));
        QCOMPARE(area->horizontalScrollBar()->maximum(), 0); // nothing sideways
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Nothing is written into this temporary directory, so a count taken there finds no
        // sessions.
        qputenv("BRUMMHOLT_TRANSCRIPTS_DIR", m_transcripts.path().toUtf8());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void cleanupTestCase()
    {
        qunsetenv("BRUMMHOLT_TRANSCRIPTS_DIR");
        QLocale::setDefault(m_locale);
    }
    // QtTest runs this after every data row, failed ones included, so the next size doesn't
    // inherit the window.
    void cleanup() { MainWindow::release(); }

    void claudeLimitsOnScreen_data() { addSizes(); }
    void claudeLimitsOnScreen()
    {
        QFETCH(QSize, size);
        // One instant serves the recorded files, the page's clock and the events below, which
        // keeps the ages and remaining times shown the same from run to run.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        recordScreenLimits(now);
        ShellFixture fixture(ShellFixture::Features::None);
        test::usageOf(fixture.store()); // the slice the pages read
        WibbeltStore& store = fixture.store();
        registerUsageViews(fixture.registry(), [now] { return now; });
        // An early reset three hours ago: the five-hour window fell from 81% to 4%, with its next
        // regular reset two and a half hours ahead.
        test::usageOf(store).set(
            &UsageState::earlyResets,
            std::map<QString, LimitResets::Event>{
                {u"Claude"_qs, {now.addSecs(-3 * 3600), {{Window::fiveHour, 81, 4, now.addSecs(9000)}}}}});
        store.changeConfig([&](WibbeltConfig& config) {
            config.savedResets.push_back({QUuid::createUuid(), u"Claude"_qs, now.addDays(6), std::nullopt});
        });
        // Sent ten minutes ago by the page's clock, well within a signal's lifetime, so the page
        // shows it as active.
        test::usageOf(store).limitWatch().pause().send({PauseSignal::Tool::claude}, 20, std::nullopt,
                                                       now.addSecs(-600));
        look(u"claude:limits"_qs, size, u"ClaudeLimits"_qs, [] {
            // The page exists before its reading does. The "meta" label appears with the first
            // reading, so waiting for it keeps an empty page out of the picture.
            auto* page = MainWindow::window() ? MainWindow::window()->findChild<LimitsPage*>() : nullptr;
            return page && page->findChild<KitLabel*>(u"meta"_qs) ? page : nullptr;
        });
        QVERIFY(MainWindow::window()->findChild<QWidget*>(u"weekForecast"_qs));
    }

    void codexLimitsOnScreen_data() { addSizes(); }
    void codexLimitsOnScreen()
    {
        QFETCH(QSize, size);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        recordScreenLimits(now);
        ShellFixture fixture(ShellFixture::Features::None);
        test::usageOf(fixture.store()); // the slice the pages read
        registerUsageViews(fixture.registry(), [now] { return now; });
        look(u"codex:limits"_qs, size, u"CodexLimits"_qs, [] {
            auto* page = MainWindow::window() ? MainWindow::window()->findChild<LimitsPage*>() : nullptr;
            return page && page->findChild<KitLabel*>(u"meta"_qs) ? page : nullptr;
        });
    }

    void claudeTokensOnScreen_data() { addSizes(); }
    void claudeTokensOnScreen()
    {
        QFETCH(QSize, size);
        // Stored before the page is built, because the page takes its starting period from here.
        // The year brings in the March day as well.
        ViewState::store(u"claudeTokensPeriod"_qs, u"jahr"_qs);
        ShellFixture fixture(ShellFixture::Features::None);
        test::usageOf(fixture.store()); // the slice the pages read
        WibbeltStore& store = fixture.store();
        store.attach<SteeringStore>();
        // The names match two of the history's folders, so the page has rows with a project behind
        // them and rows without.
        fixture.addProject(QUuid::createUuid(), u"shop-backend"_qs);
        fixture.addProject(QUuid::createUuid(), u"handbook"_qs);
        registerUsageViews(fixture.registry(), [] { return tokenScreenNow(); });
        ClaudeUsage::Summary summary;
        summary.at = tokenScreenNow().addSecs(-180);
        // The sums of today's folders in screenHistory, for example 1200000 + 480000 + 220000 +
        // 15000 + 900 = 1915900. Change both together.
        summary.today = {1915900, 448320, 3190000, 52000000};
        summary.lastFiveHours = {640000, 120000, 800000, 12000000};
        test::usageOf(store).set(&UsageState::claudeTokens, std::optional(summary));
        test::usageOf(store).set(&UsageState::claudeTokenHistory, std::optional(screenHistory()));
        look(u"claude:tokens"_qs, size, u"ClaudeTokens"_qs,
             [] { return MainWindow::window() ? MainWindow::window()->findChild<ClaudeTokensPage*>() : nullptr; });
        // Clears the stored period so later pages don't start on the year. It is reached even when
        // a check inside look fails.
        ViewState::store(u"claudeTokensPeriod"_qs, QJsonValue());
    }
};

TAVRIN_TEST(UsageScreensTest)

#include "UsageScreensTest.moc"
