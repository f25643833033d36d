/*
 * Runs the limit and token pages against a store of their own, mostly without showing a window. A
 * test records files or sets store values, builds a page with a clock it controls, and reads the
 * page back through shownOn, labelNamed and buttonOn. Limits and the token history are read in the
 * background when a page opens, so a test either checks the state before the event loop runs or
 * waits for the result. Several tests compare widget pointers to prove that a page was updated and
 * not rebuilt. cleanup removes the recorded files after each test.
 */
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/DesignKit/ViewState.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/MainWindow/Views/ShellTexts.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Usage/LimitWatch.h"
#include "Tavrin/Usage/Views/ClaudeTokensPage.h"
#include "Tavrin/Usage/Views/LimitsPage.h"
#include "Tavrin/Usage/Views/PauseSection.h"
#include "Tavrin/Usage/Views/PeriodPicker.h"
#include "Tavrin/Usage/Views/ProjectTokenRow.h"
#include "Tavrin/Usage/Views/ResetsSection.h"
#include "Tavrin/Usage/Views/UsageViews.h"
#include "tests/Tavrin/Usage/Limits/LimitFiles.h"
#include "tests/Tavrin/Usage/UsageOf.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using ClaudeUsage::Window;
using test::ShellFixture;

namespace {

// Every text the page shows now: labels, buttons and the accessible names of paragraphs.
QStringList shownOn(const QWidget& page)
{
    // isVisibleTo asks whether a widget would be visible if the page were shown, so this works on
    // pages that never are. The order is labels, then buttons, then list rows; positions compare
    // meaningfully within one of these groups, not across them.
    QStringList texts;
    for (const KitLabel* label : page.findChildren<KitLabel*>())
        if (label->isVisibleTo(&page))
            texts << (label->accessibleName().isEmpty() ? label->text() : label->accessibleName());
    for (const QAbstractButton* button : page.findChildren<QAbstractButton*>())
        if (button->isVisibleTo(&page))
            texts << button->text();
    // A list draws its rows itself and has no child widget for each, so their texts come from the
    // model.
    for (const RowListView* list : page.findChildren<RowListView*>())
        if (list->isVisibleTo(&page))
            texts << list->rows().texts();
    return texts;
}

qsizetype countStarting(const QStringList& texts, const QString& start)
{
    // Callers compare with an exact number, so a line that appears twice fails just as a missing
    // one does.
    return std::count_if(texts.begin(), texts.end(), [&](const QString& text) { return text.startsWith(start); });
}

QAbstractButton* buttonOn(const QWidget& page, const QString& text)
{
    // The text must match exactly. Hidden buttons are passed over, so a null result also means
    // "there, but not on offer".
    for (QAbstractButton* button : page.findChildren<QAbstractButton*>())
        if (button->text() == text && button->isVisibleTo(&page))
            return button;
    return nullptr;
}

QString labelNamed(const QWidget& page, const QString& name)
{
    // A missing label and one without text both give an empty string. Tests that need the
    // difference look for the label itself.
    const auto* label = page.findChild<KitLabel*>(name);
    return label ? label->text() : QString();
}

// A clock that stands still until the test moves it.
struct StillClock {
    // Shared, so a test that sets `*at` moves the time for every clock already handed to a page.
    std::shared_ptr<QDateTime> at = std::make_shared<QDateTime>(QDateTime::currentDateTimeUtc().addMSecs(-500));
    PageClock clock() const
    {
        // The closure copies the pointer, not the time. It also keeps the time alive, which is why
        // StillClock().clock() can be passed on from a temporary.
        return [at = at] { return *at; };
    }
};

void recordClaudeFile(double fiveHour, double week, const QDateTime& now)
{
    // The readings are dated 300 seconds before `now`, which the page words as "reported 5 minutes
    // ago".
    test::writeFileAt(ClaudeUsage::limitsFilePath(),
                      test::claudeLimitsFile({{Window::fiveHour, fiveHour, now.addSecs(3 * 3600), now.addSecs(-300)},
                                              {Window::sevenDay, week, now.addDays(4), now.addSecs(-300)}}));
}

QDateTime tokensClock()
{
    // The day must be the one tokenHistory writes as 2026-12-17, and the pages get UTC as their
    // zone to match.
    return QDateTime(QDate(2026, 12, 17), QTime(10, 0), QTimeZone::utc());
}

// A history of `today` projects used today and `earlier` more used in February, each with its
// own folder below the home folder's "dev".
ClaudeTokenHistory::Rollup tokenHistory(int today, int earlier)
{
    ClaudeTokenHistory::Rollup rollup;
    // Folder numbers run on across the two days: with 15 and 10, today has p0 to p14 and February
    // p15 to p24, so the year has 25 different projects.
    auto day = [&](const QString& key, int first, int count) {
        ClaudeTokenHistory::Day& entry = rollup.days[key];
        for (int i = first; i < first + count; ++i)
            entry.projects[test::homeDir() + u"/dev/p"_qs + QString::number(i)] = {1000 * (i + 1), 10, 0, 5};
        // Written even when `count` is 0, so a day can have models without any project;
        // tokenRowsPerPeriod relies on that.
        entry.models[u"sonnet"_qs] = {50000, 4000, 0, 0};
    };
    day(u"2026-12-17"_qs, 0, today);
    day(u"2026-02-01"_qs, today, earlier);
    return rollup;
}

} // namespace

// The limit and token pages on a store of their own: what they show of the store's values,
// that they follow it in place, and that their actions reach the store.
class UsagePagesTest final : public QObject {
    Q_OBJECT

    QTemporaryDir m_transcripts;

private Q_SLOTS:
    // The directory stays empty, so a count that a page starts by itself ends with a history
    // without sessions.
    void initTestCase() { qputenv("BRUMMHOLT_TRANSCRIPTS_DIR", m_transcripts.path().toUtf8()); }
    void cleanupTestCase() { qunsetenv("BRUMMHOLT_TRANSCRIPTS_DIR"); }
    void cleanup()
    {
        // Opening a page reads these files, so anything left behind would turn up as a reading or
        // an active signal in the next test. Stored view state isn't covered here; a test that
        // changes it clears it itself.
        QFile::remove(ClaudeUsage::limitsFilePath());
        QDir(test::homeDir() + u"/.codex"_qs).removeRecursively();
        for (const PauseSignal::Tool tool : PauseSignal::allTools)
            QFile::remove(PauseSignal::filePath(tool));
    }

    void routesOpenTheirPages_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("page");
        QTest::newRow("Claude limits") << u"claude:limits"_qs << u"claudeLimitsPage"_qs;
        QTest::newRow("Codex limits") << u"codex:limits"_qs << u"codexLimitsPage"_qs;
        QTest::newRow("Claude tokens") << u"claude:tokens"_qs << u"claudeTokensPage"_qs;
    }
    void routesOpenTheirPages()
    {
        QFETCH(QString, route);
        QFETCH(QString, page);
        ShellFixture fixture(ShellFixture::Features::None);
        test::usageOf(fixture.store()); // the slice the pages read
        registerUsageViews(fixture.registry(), StillClock().clock());
        const MainRoute parsed = MainRoute::parse(route);
        // The page is made without a parent, so the test owns it. It goes before the fixture,
        // whose store it reads.
        std::unique_ptr<QWidget> built(fixture.registry().pages().make(parsed.kind, parsed.parameter));
        QVERIFY(built);
        // The object name tells the Claude and Codex limit pages apart.
        QCOMPARE(built->objectName(), page);
    }

    // The machine's badge reads the worst Claude limit and follows each new reading.
    void machineBadgeShowsTheClaudeLimit()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        UsageStore& usage = test::usageOf(fixture.store());
        registerUsageViews(fixture.registry(), StillClock().clock());
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QCOMPARE(fixture.registry().lists().text(MainList::Mac, now).badge,
                 std::optional(SidebarHint{u"calm"_qs, false}));
        // The window stands on another list, so the badge has to follow the reading while the Mac
        // list isn't the one in front.
        MainWindow::show(MainList::Heute);
        usage.set(&UsageState::claudeLimits, std::optional(ClaudeUsage::Limits{{{Window::fiveHour, 97, now, now}}}));
        // The window takes up the new hint later than the store does, hence the repeated tries.
        QTRY_COMPARE(MainWindow::window()->texts().hint(MainList::Mac),
                     std::optional(SidebarHint{u"Claude 97%"_qs, true}));
    }

    void claudePageFollowsTheStore()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        test::usageOf(fixture.store()); // the slice the pages read
        const StillClock still;
        // Written before the page is built, because building it starts the read. The result
        // arrives through the event loop, so the checks up to the first QTRY still see a page
        // without values; moving them below it would break them.
        recordClaudeFile(42, 87.5, *still.at);
        LimitsPage page(fixture.store(), LimitWatch::claude, still.clock());
        // Nothing read yet: both windows say so, and the page still shows how to set up the line.
        QCOMPARE(labelNamed(page, u"when"_qs), u"nothing reported yet"_qs);
        QVERIFY(!page.findChild<KitLabel*>(u"meta"_qs));
        QCOMPARE(countStarting(shownOn(page), u"5-hour window: no current value"_qs), 1);
        QVERIFY(page.findChild<KitLabel*>(u"statusLineCommand"_qs));

        // Opening the page read the file.
        QTRY_COMPARE(labelNamed(page, u"when"_qs), u"reported 5 minutes ago"_qs);
        // The headline takes the fuller window, the week at 87.5% over the five hours at 42%, and
        // rounds it to 88%.
        QVERIFY(labelNamed(page, u"meta"_qs).startsWith(u"88% Week \u00b7 resets "_qs));
        QStringList texts = shownOn(page);
        QCOMPARE(countStarting(texts, u"5-hour window: 42% used"_qs), 1);
        QCOMPARE(countStarting(texts, u"Week: 88% used"_qs), 1);
        QCOMPARE(countStarting(texts, u"What Tavrin does"_qs), 1);

        // The picker's date is the section's own and survives the store's changes.
        auto* resets = page.findChild<ResetsSection*>();
        QVERIFY(resets);
        // The picker works in local time while the clock is UTC, so the date is converted before
        // it is set and compared.
        const QDateTime chosen = still.at->addDays(3).toLocalTime();
        resets->untilPicker()->setDateTime(chosen);

        // Overwrites the file the page has already read; nothing changes on the page until "Read
        // Again" is clicked.
        recordClaudeFile(60, 88, *still.at);
        QAbstractButton* readAgain = buttonOn(page, u"Read Again"_qs);
        QVERIFY(readAgain);
        readAgain->click();
        QTRY_COMPARE(countStarting(shownOn(page), u"5-hour window: 60% used"_qs), 1);
        // The same section and the same date after the new reading show that the user's unsaved
        // choice wasn't thrown away.
        QCOMPARE(page.findChild<ResetsSection*>(), resets);
        QCOMPARE(resets->untilPicker()->dateTime(), chosen);
    }

    // A new reading changes the page's texts in place: the frame and its buttons stay (and with
    // them the scroll position and the focus).
    void aLimitsPageUpdatesInPlace()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        UsageStore& usage = test::usageOf(fixture.store());
        const StillClock still;
        const QDateTime now = *still.at;
        LimitsPage page(fixture.store(), LimitWatch::claude, still.clock());
        auto* frame = page.findChild<DetailPage*>();
        QAbstractButton* readAgain = buttonOn(page, u"Read Again"_qs);
        // Both must exist here, or the pointer comparisons at the end would pass with null on both
        // sides.
        QVERIFY(frame && readAgain);
        // Set straight on the store, without a file, so the update comes from the state change.
        usage.set(&UsageState::claudeLimits,
                  std::optional(ClaudeUsage::Limits{{{Window::fiveHour, 42, now.addSecs(3600), now}}}));
        QTRY_COMPARE(countStarting(shownOn(page), u"5-hour window: 42% used"_qs), 1);
        QCOMPARE(page.findChild<DetailPage*>(), frame);
        QCOMPARE(buttonOn(page, u"Read Again"_qs), readAgain);
    }

    void codexPageWithoutReadings()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        test::usageOf(fixture.store()); // the slice the pages read
        const StillClock still;
        fixture.store().changeConfig([&](WibbeltConfig& config) {
            // Noted for Codex, so the resets section has a line although there is no reading.
            config.savedResets.push_back({QUuid::createUuid(), u"Codex"_qs, still.at->addDays(2), std::nullopt});
        });
        LimitsPage page(fixture.store(), LimitWatch::codex, still.clock());
        // A read that finds no log still records its time. The checks below mostly expect things
        // to be absent, which would also hold before the read, so it has to be over first and its
        // queued calls handled.
        QTRY_VERIFY(test::usageOf(fixture.store()).limitWatch().codexReadAt().has_value());
        QVERIFY(test::handleQueuedCalls(&page));
        QCOMPARE(labelNamed(page, u"when"_qs), u"no Codex session this week"_qs);
        QVERIFY(!page.findChild<KitLabel*>(u"meta"_qs));
        const QStringList texts = shownOn(page);
        QCOMPARE(countStarting(texts, u"5-hour window"_qs), 0);
        QCOMPARE(countStarting(texts, u"Pace: "_qs), 0);
        QVERIFY(!page.findChild<QWidget*>(u"weekForecast"_qs));
        // The resets section and the paragraph stay; Codex never offers Claude's settings page.
        QCOMPARE(countStarting(texts, u"Free full reset, valid until "_qs), 1);
        QCOMPARE(countStarting(texts, u"Open Claude Usage"_qs), 0);
        QCOMPARE(countStarting(texts, u"Codex writes its limits into every session itself"_qs), 1);
        // Pause signals are offered on Claude's page alone, for both tools.
        QVERIFY(!page.findChild<PauseSection*>());
    }

    void codexRowsInTheOrderRead()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        test::usageOf(fixture.store()); // the slice the pages read
        const StillClock still;
        const QDateTime now = *still.at;
        const QString log = test::writeCodexLog(
            test::homeDir(),
            test::codexLogLine({Window::fiveHour, 64, now.addSecs(7200), now.addSecs(-30)},
                               {Window::sevenDay, 30, now.addDays(3), now.addSecs(-30)}),
            now.addSecs(-30));
        Q_UNUSED(log);
        LimitsPage page(fixture.store(), LimitWatch::codex, still.clock());
        // The headline appears with the first reading, so waiting for it means the rows below it
        // are in place too.
        QTRY_VERIFY(labelNamed(page, u"meta"_qs).startsWith(u"64% 5-hour window \u00b7 resets "_qs));
        const QStringList texts = shownOn(page);
        // The patterns are anchored at both ends, so the headline and the notes that also name a
        // window don't match.
        const qsizetype fiveHour = texts.indexOf(QRegularExpression(u"^5-hour window: 64% used$"_qs));
        const qsizetype week = texts.indexOf(QRegularExpression(u"^Week: 30% used$"_qs));
        // indexOf gives -1 for a missing line, and `week > fiveHour` rules that out for the week
        // as well once fiveHour is 0 or more.
        QVERIFY(fiveHour >= 0 && week > fiveHour);
    }

    // Codex's logs are read at most every five minutes, unless a page asks: Codex's own page
    // always reads them, Claude's "Read Again" leaves a fresh read alone.
    void readAgainReadsCodexOnItsOwnPage()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        test::usageOf(fixture.store()); // the slice the pages read
        const StillClock still;
        const QDateTime now = *still.at;
        // Each call changes the five-hour share alone, so the number the store holds tells which
        // version of the log was read.
        auto recordCodex = [&](double fiveHour) {
            test::writeCodexLog(test::homeDir(),
                                test::codexLogLine({Window::fiveHour, fiveHour, now.addSecs(7200), now.addSecs(-30)},
                                                   {Window::sevenDay, 30, now.addDays(3), now.addSecs(-30)}),
                                now.addSecs(-30));
        };
        auto codexFiveHour = [&] {
            const auto& limits = test::usageOf(fixture.store()).state().codexLimits;
            const auto reading = limits ? limits->reading(Window::fiveHour) : std::nullopt;
            // -1 is no possible share, so "no reading yet" can't be taken for one of the recorded
            // values.
            return reading ? reading->percent : -1.0;
        };
        recordCodex(10);
        LimitsPage claude(fixture.store(), LimitWatch::claude, still.clock());
        // Opening Claude's page reads Codex's log too, since it hasn't been read so far.
        QTRY_COMPARE(codexFiveHour(), 10.0);
        recordCodex(20);
        buttonOn(claude, u"Read Again"_qs)->click();
        // A reading runs on the I/O pool and arrives as a queued call.
        QVERIFY(test::waitForPoolWorkEnded());
        QVERIFY(test::handleQueuedCalls(&claude));
        QCOMPARE(codexFiveHour(), 10.0);

        // Opening Codex's own page reads the log at once, although the last read is still fresh,
        // and takes the store from 10 to 20.
        LimitsPage codex(fixture.store(), LimitWatch::codex, still.clock());
        QTRY_COMPARE(codexFiveHour(), 20.0);
        recordCodex(30);
        buttonOn(codex, u"Read Again"_qs)->click();
        QTRY_COMPARE(codexFiveHour(), 30.0);
        QTRY_COMPARE(countStarting(shownOn(codex), u"5-hour window: 30% used"_qs), 1);
    }

    void freeResetsAreNotedAndUsed()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        test::usageOf(fixture.store()); // the slice the pages read
        const StillClock still;
        LimitsPage page(fixture.store(), LimitWatch::claude, still.clock());
        auto* resets = page.findChild<ResetsSection*>();
        QVERIFY(resets);
        // "Open Claude Usage" is offered once a free reset is noted: none before the clicks, one
        // button after them even with two resets.
        QCOMPARE(countStarting(shownOn(page), u"Open Claude Usage"_qs), 0);
        const QDateTime until = still.at->addDays(3);
        resets->untilPicker()->setDateTime(until.toLocalTime());
        QAbstractButton* add = buttonOn(page, u"Add"_qs);
        QVERIFY(add);
        add->click();
        // The second click adds the same date again. Equal dates aren't merged; each entry gets
        // its own id, and the id is what tells the two lines apart.
        add->click();
        QStringList texts = shownOn(page);
        QCOMPARE(countStarting(texts, u"Free full reset, valid until "_qs), 2);
        QCOMPARE(countStarting(texts, u"Open Claude Usage"_qs), 1);
        QVERIFY(fixture.store().state().statusLine().startsWith(u"Free Claude reset noted, valid until "_qs));
        const auto& saved = fixture.store().state().config.savedResets;
        QCOMPARE(saved.size(), size_t(2));
        QVERIFY(saved[0].id != saved[1].id);
        // Loaded anew from disk, so this checks the saved file and not the store's copy.
        QCOMPARE(WibbeltConfig::load().savedResets.size(), size_t(2)); // saved at once

        // "Mark Used" on the first line leaves the keys on the line they were on. (Showing the page
        // would read it anew: the list is told of the click as its delegate tells it.)
        RowListView& list = resets->savedList();
        // The keys are copied before the action, because the row that held the first one is gone
        // afterwards.
        const QString first = list.rows().rowAt(0).key;
        const QString second = list.rows().rowAt(1).key;
        QCOMPARE(RowAction::captions(list.rows().rowAt(0).actions), QStringList{u"Mark Used"_qs});
        // The second line is made current before the first is removed, so that its move from row 1
        // to row 0 can be followed by key.
        list.setCurrentIndex(list.rows().indexOfKey(second));
        Q_EMIT list.actionChosen(first, u"Mark Used"_qs);
        QCOMPARE(countStarting(shownOn(page), u"Free full reset, valid until "_qs), 1);
        QCOMPARE(list.rows().rowAt(0).key, second);
        QCOMPARE(list.currentIndex().data(RowListModel::KeyRole).toString(), second);
        QCOMPARE(fixture.store().state().statusLine(), u"Free reset marked as used"_qs);
    }

    void pauseSignalsComeAndGo()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        test::usageOf(fixture.store()); // the slice the pages read
        const StillClock still;
        LimitsPage page(fixture.store(), LimitWatch::claude, still.clock());
        auto* pause = page.findChild<PauseSection*>();
        QVERIFY(pause);
        QVERIFY(!buttonOn(page, u"Withdraw Signal"_qs));

        // One click signals both tools, and the file for Claude is there as soon as the click
        // returns, without waiting.
        buttonOn(page, u"Have All Sessions Save Now"_qs)->click();
        QStringList texts = shownOn(*pause);
        QCOMPARE(countStarting(texts, u"Claude Code: signal active since "_qs), 1);
        QCOMPARE(countStarting(texts, u"Codex: signal active since "_qs), 1);
        QCOMPARE(countStarting(texts, u"Sessions that already got the notice still pause"_qs), 1);
        QVERIFY(QFile::exists(PauseSignal::filePath(PauseSignal::Tool::claude)));

        // Two hours on, the minute tick finds the signals lapsed.
        *still.at = still.at->addSecs(PauseSignal::lifetimeSeconds + 1);
        pause->refresh();
        QCOMPARE(countStarting(shownOn(*pause), u"Claude Code: signal active since "_qs), 0);
        QVERIFY(!buttonOn(*pause, u"Withdraw Signal"_qs));

        buttonOn(page, u"Have All Sessions Save Now"_qs)->click();
        // The earlier signals have lapsed, so this button belongs to the new ones; its address is
        // kept to see whether the next refresh replaces it.
        QAbstractButton* withdraw = buttonOn(*pause, u"Withdraw Signal"_qs);
        QVERIFY(withdraw);
        // The minute tick keeps the lines and the button: the keys stay where they are.
        const QString first = pause->activeList().rows().rowAt(0).key;
        pause->activeList().setCurrentIndex(pause->activeList().rows().indexOfKey(first));
        pause->refresh();
        QCOMPARE(buttonOn(*pause, u"Withdraw Signal"_qs), withdraw);
        QCOMPARE(pause->activeList().currentIndex().data(RowListModel::KeyRole).toString(), first);
        // One withdrawal ends the signals of both tools: the state is empty and Claude's file is
        // removed.
        withdraw->click();
        QVERIFY(test::usageOf(fixture.store()).state().pauseSignals.empty());
        QVERIFY(!QFile::exists(PauseSignal::filePath(PauseSignal::Tool::claude)));
        QCOMPARE(countStarting(shownOn(*pause), u"Codex: signal active since "_qs), 0);
    }

    void earlyWarningSwitchIsSaved()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        test::usageOf(fixture.store()); // the slice the pages read
        LimitsPage page(fixture.store(), LimitWatch::claude, StillClock().clock());
        auto* toggle = page.findChild<QCheckBox*>(u"pauseOnForecast"_qs);
        QVERIFY(toggle);
        QCOMPARE(toggle->isChecked(), fixture.store().state().config.pauseSignalOnForecast);
        // The switch's starting value isn't assumed; the checks go by `was` and its opposite.
        const bool was = toggle->isChecked();
        toggle->click();
        QCOMPARE(fixture.store().state().config.pauseSignalOnForecast, !was);
        // The store's copy could be right without having been saved, so the file is loaded as
        // well.
        QCOMPARE(WibbeltConfig::load().pauseSignalOnForecast, !was);
        // The words beside the switch switch it too.
        KitLabel* words = nullptr;
        for (KitLabel* label : page.findChildren<KitLabel*>())
            if (label->text().startsWith(u"On the early warning"_qs))
                words = label;
        QVERIFY(words);
        // The value goes from !was to `was` and back again, so clicking the words works in both
        // directions and the last step below is a real change.
        QTest::mouseClick(words, Qt::LeftButton);
        QCOMPARE(fixture.store().state().config.pauseSignalOnForecast, was);
        QTest::mouseClick(words, Qt::LeftButton);
        QCOMPARE(fixture.store().state().config.pauseSignalOnForecast, !was);
        // A change made elsewhere shows in place.
        fixture.store().changeConfig([was](WibbeltConfig& config) { config.pauseSignalOnForecast = was; });
        // Changed through the store and not by a click, so the box has to follow the configuration
        // by itself. This also restores the starting value.
        QCOMPARE(page.findChild<QCheckBox*>(u"pauseOnForecast"_qs)->isChecked(), was);
    }

    void copyLineReplacesTheClipboard()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        test::usageOf(fixture.store()); // the slice the pages read
        LimitsPage page(fixture.store(), LimitWatch::claude, StillClock().clock());
        // Known other text goes in first, so the comparison can't pass on what an earlier copy
        // left there.
        QGuiApplication::clipboard()->setText(u"something else"_qs);
        buttonOn(page, u"Copy Line"_qs)->click();
        const QString shown = labelNamed(page, u"statusLineCommand"_qs);
        QCOMPARE(QGuiApplication::clipboard()->text(), shown);
        // The file the store reads, written from the home folder.
        QVERIFY2(shown.startsWith(u"f=\"$HOME/"_qs), qPrintable(shown));
        // The home folder's path is cut off the front, so /home/me/a/b would leave /a/b, the part
        // that follows $HOME in the line.
        QVERIFY(shown.contains(ClaudeUsage::limitsFilePath().mid(test::homeDir().size()) + u"\"; echo"_qs));
    }

    // A long note wraps instead of pushing the line's text out of sight, and the text keeps one
    // line whatever the width.
    void aLongNoteWrapsBesideItsText_data()
    {
        QTest::addColumn<int>("width");
        // Both widths are too small for the note in one line, which the test checks, and wide
        // enough for the short text.
        QTest::newRow("narrow") << 320;
        QTest::newRow("wide") << 560;
    }
    void aLongNoteWrapsBesideItsText()
    {
        QFETCH(int, width);
        PageLine line({.text = u"Reset early 3 hours ago"_qs,
                       .note = u"5-hour window 81% → 4%, Week 62% → 0%. Next regular reset tomorrow 00:56."_qs,
                       .wrapNote = true});
        // The height has to be asked for at this width, since a wrapped note needs more lines the
        // narrower the line is.
        line.resize(width, line.heightForWidth(width));
        line.show();
        QVERIFY(QTest::qWaitForWindowExposed(&line));
        auto* text = line.findChild<KitLabel*>(u"text"_qs);
        auto* note = line.findChild<KitLabel*>(u"note"_qs);
        QVERIFY(text && note);
        // The text gets at least its full single-line width, so it is neither cut nor wrapped.
        QVERIFY2(text->width() >= text->fontMetrics().horizontalAdvance(text->text()),
                 qPrintable(QString::number(text->width())));
        // Narrower than the note on one line means it must wrap; the next check makes sure that
        // the height holds all the wrapped lines.
        QVERIFY(note->width() < note->fontMetrics().horizontalAdvance(note->text()));
        QVERIFY(note->height() >= note->heightForWidth(note->width()));
    }

    void tokenPageWaitsForTheHistory()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        test::usageOf(fixture.store()); // the slice the pages read
        ClaudeTokensPage page(
            fixture.store(), [] { return tokensClock(); }, QTimeZone::utc());
        // Nothing has run the event loop yet, so the count that the page started can't have
        // finished and the waiting block must still be there.
        QCOMPARE(labelNamed(page, u"when"_qs), u"counting"_qs);
        QVERIFY(page.findChild<QWidget*>(u"tokensWaiting"_qs));
        QCOMPARE(countStarting(shownOn(page), u"Week, month and year are built once"_qs), 0);
        QCOMPARE(countStarting(shownOn(page),
                               u"Counted are input, output and newly written cache from your session "
                               u"logs (~/.claude/projects). Cache reads are cheap"_qs),
                 1);
        // The sentence about building once depends on this flag: absent before, present right
        // after, with no wait in between.
        test::usageOf(fixture.store()).set(&UsageState::claudeHistoryBuilding, true);
        QCOMPARE(countStarting(shownOn(page), u"Week, month and year are built once"_qs), 1);
        // Opening the page started the count; its history replaces the waiting block.
        QTRY_VERIFY(page.findChild<QWidget*>(u"tokenLists"_qs));
        QVERIFY(!page.findChild<QWidget*>(u"tokensWaiting"_qs));
        // The history that arrived has no sessions. The page says so and leaves out the model
        // heading, which has nothing to list.
        QCOMPARE(countStarting(shownOn(page), u"No Claude Code session today yet."_qs), 1);
        QCOMPARE(countStarting(shownOn(page), u"By model"_qs), 0);
    }

    void tokenRowsPerPeriod()
    {
        // Stored before the page is built, because the page reads its period while it is
        // constructed.
        ViewState::store(TokenPageText::periodKey(), u"foo"_qs);
        ShellFixture fixture(ShellFixture::Features::None);
        test::usageOf(fixture.store()); // the slice the pages read
        test::usageOf(fixture.store()).set(&UsageState::claudeTokenHistory, std::optional(tokenHistory(15, 10)));
        ClaudeUsage::Summary summary;
        summary.at = tokensClock().addSecs(-60);
        summary.today = {100, 200, 300, 45000};
        test::usageOf(fixture.store()).set(&UsageState::claudeTokens, std::optional(summary));
        ClaudeTokensPage page(
            fixture.store(), [] { return tokensClock(); }, QTimeZone::utc());

        // An unknown stored period is today: 12 of 15 projects.
        QCOMPARE(page.picker()->chosen(), ClaudeTokenHistory::Period::heute);
        // Today's list stops at 12 rows, the year's at 20 of its 25 projects.
        QCOMPARE(page.findChildren<ProjectTokenRow*>().size(), 12);
        QVERIFY(labelNamed(page, u"meta"_qs).startsWith(u"Today: "_qs));
        QCOMPARE(countStarting(shownOn(page), u"Counted from "_qs), 0);
        QCOMPARE(countStarting(shownOn(page), u"By model"_qs), 1);

        page.picker()->choose(ClaudeTokenHistory::Period::jahr);
        // findChildren counts every row still in the page, so 20 and not 32 shows that today's
        // rows were gone as soon as the period changed.
        QCOMPARE(page.findChildren<ProjectTokenRow*>().size(), 20);
        // The year's count begins on the first day the history has, February 1, and the page says
        // so; for today there is no such line.
        QCOMPARE(countStarting(shownOn(page), u"Counted from Feb 1, 2026 \u2014"_qs), 1);
        QCOMPARE(ViewState::value(TokenPageText::periodKey()).toString(), u"jahr"_qs);

        // The next page starts on the period chosen last.
        ClaudeTokensPage again(
            fixture.store(), [] { return tokensClock(); }, QTimeZone::utc());
        QCOMPARE(again.picker()->chosen(), ClaudeTokenHistory::Period::jahr);

        // A month without sessions: the heading stays, the lists go.
        test::usageOf(fixture.store()).set(&UsageState::claudeTokenHistory, std::optional(tokenHistory(0, 3)));
        page.picker()->choose(ClaudeTokenHistory::Period::monat);
        QCOMPARE(countStarting(shownOn(page), u"No Claude Code session in this period."_qs), 1);
        QVERIFY(buttonOn(page, u"Count Again"_qs));
        QCOMPARE(countStarting(shownOn(page), u"By model"_qs), 1); // the month's models, from today's day
        // cleanup doesn't touch view state, so without this the next token page would start on the
        // month.
        ViewState::store(TokenPageText::periodKey(), QJsonValue());
    }

    // A new count whose lists read the same changes the "when" line alone.
    void theTokenPageUpdatesInPlace()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        UsageStore& usage = test::usageOf(fixture.store());
        usage.set(&UsageState::claudeTokenHistory, std::optional(tokenHistory(15, 10)));
        ClaudeUsage::Summary summary;
        summary.at = tokensClock().addSecs(-3600);
        summary.today = {100, 200, 300, 45000};
        usage.set(&UsageState::claudeTokens, std::optional(summary));
        // History and summary are both set before the page is built, so its lists are there from
        // the start and can be compared.
        ClaudeTokensPage page(
            fixture.store(), [] { return tokensClock(); }, QTimeZone::utc());
        auto* frame = page.findChild<DetailPage*>();
        auto* lists = page.findChild<QWidget*>(u"tokenLists"_qs);
        QVERIFY(frame && lists);
        const QString before = labelNamed(page, u"when"_qs);
        // The time of the count is the single change: 60 seconds ago where it was an hour. The
        // totals stay, so the lists have no reason to be rebuilt.
        summary.at = tokensClock().addSecs(-60);
        usage.set(&UsageState::claudeTokens, std::optional(summary));
        QVERIFY(labelNamed(page, u"when"_qs) != before);
        QCOMPARE(page.findChild<DetailPage*>(), frame);
        QCOMPARE(page.findChild<QWidget*>(u"tokenLists"_qs), lists);
    }

    void projectRowsOpenTheirProject()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        test::usageOf(fixture.store()); // the slice the pages read
        fixture.store().attach<SteeringStore>();
        const QUuid id = QUuid::createUuid();
        // p3 is the name of one of the five folders that tokenHistory(5, 0) makes, which gives
        // exactly one row a project to open.
        fixture.addProject(id, u"p3"_qs);
        test::usageOf(fixture.store()).set(&UsageState::claudeTokenHistory, std::optional(tokenHistory(5, 0)));
        ClaudeUsage::Summary counted;
        counted.at = tokensClock();
        test::usageOf(fixture.store()).set(&UsageState::claudeTokens, std::optional(counted));
        ClaudeTokensPage page(
            fixture.store(), [] { return tokensClock(); }, QTimeZone::utc());
        ProjectTokenRow* linked = nullptr;
        // Rows for folders without a project don't open anything. The text check below confirms
        // that the row found is the one for p3.
        for (ProjectTokenRow* row : page.findChildren<ProjectTokenRow*>())
            if (row->opens())
                linked = row;
        QVERIFY(linked);
        QCOMPARE(linked->text(), u"p3"_qs);
        QCOMPARE(linked->toolTip(), u"Open project page \u00b7 ~/dev/p3"_qs);
        linked->click();
        // The click goes into the store as a route built from the project's id, not from its
        // folder or name.
        QCOMPARE(fixture.store().state().mainSelection, std::optional(MainRoute::ofProject(id)));
    }
};

TAVRIN_TEST(UsagePagesTest)

#include "UsagePagesTest.moc"
