#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/GaugeRow.h"
#include "Tavrin/DesignKit/HoverButton.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Mascot.h"
#include "Tavrin/DesignKit/TextSize.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/Disk/DiskStore.h"
#include "Tavrin/Disk/Views/DiskViews.h"
#include "Tavrin/Goals/GoalGauge.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Help/HelpTips.h"
#include "Tavrin/Help/PelorHost.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Maintenance/MaintenanceStore.h"
#include "Tavrin/Maintenance/Views/MaintenanceViews.h"
#include "Tavrin/MenuBar/Views/DecideTodayCard.h"
#include "Tavrin/MenuBar/Views/MacGauges.h"
#include "Tavrin/MenuBar/Views/MenuBarPanel.h"
#include "Tavrin/MenuBar/Views/PanelGauges.h"
#include "Tavrin/ReadModel/PanelReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Steering/FocusStore.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Usage/UsageStore.h"
#include "common/Defaults.h"
#include "tests/support/Calendars.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QToolButton>
#include <QtTest>

using namespace tavrin;
using Part = MenuBarPanel::Part;
using Verdict = PortfolioDecision::Verdict;

namespace {

// Goal dates, the reading time and the store's calendar share this zone, so the counted days do
// not depend on the machine's own.
const LocalCalendar berlin = test::calendarIn("Europe/Berlin");

// Leaves the id unset, which is enough for computing a reading; tests that save a goal give it one
// first.
Goal goalDue(const QString& text, const char* setAt, const char* due)
{
    Goal goal;
    goal.text = text;
    goal.setAt = test::localAt(berlin, setAt);
    goal.due = test::localAt(berlin, due);
    return goal;
}

// Returns empty text when the part or the label is missing, so a comparison fails with a readable
// message instead of crashing.
QString textOf(const QWidget* part, const char* name)
{
    const auto* label = part ? part->findChild<KitLabel*>(QString::fromLatin1(name)) : nullptr;
    return label ? label->text() : QString();
}

// Five projects: two decided, three the rules have not settled.
std::vector<FolderCache> portfolio()
{
    return {test::absentProject(u"shop"_qs, Verdict::Weiter), test::absentProject(u"blog"_qs, Verdict::Park),
            test::absentProject(u"notes"_qs), test::absentProject(u"tools"_qs), test::absentProject(u"game"_qs)};
}

// The words of the Mac gauges, top to bottom.
QStringList gaugeWords(const MacGauges& gauges)
{
    QStringList shown;
    for (const GaugeRow* row : gauges.findChildren<GaugeRow*>())
        shown << row->reading().word;
    return shown;
}

// An owner of a panel part, standing in: the part reads `value`, and tell() changes it and calls
// the watchers whose context still lives.
template <class Value>
struct StandIn {
    // Braces give plain numbers a zero, so a part whose owner has told nothing reads as a defined
    // value.
    Value value{};
    // A QPointer turns null when its widget is deleted, which is how tell() recognises a watcher
    // that is gone.
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> watchers;

    void fill(PanelPart<Value>& part)
    {
        part.fill([this](const QDateTime&) { return value; },
                  [this](QObject* context, const std::function<void()>& changed) {
                      watchers.emplace_back(context, changed);
                  });
    }
    void tell(Value next)
    {
        // The value is stored before the watchers run, because they read the part again from
        // inside the call.
        value = std::move(next);
        for (const auto& [context, changed] : watchers)
            if (context)
                changed();
    }
};

// Every part of the panel's reading, each with its stand-in owner. As the help's does, the tip
// reads the limits: it is there once a Claude limit is.
struct PanelOwners {
    StandIn<PanelStorage> storage;
    StandIn<qsizetype> openRemovals;
    StandIn<qint64> adviceBytes;
    StandIn<PanelMaintenance> maintenance;
    StandIn<std::optional<double>> cpuShare;
    StandIn<PanelLimits> limits;
    StandIn<PanelGoal> goal;
    StandIn<PanelToday> today;
    StandIn<std::optional<PanelTip>> tip;

    // A reference to the store's own reading, the one the panel uses, so filling it here changes
    // what the panel sees.
    PanelReading& panel;

    explicit PanelOwners(PanelReading& reading) : panel(reading)
    {
        storage.fill(panel.storage);
        openRemovals.fill(panel.openRemovals);
        adviceBytes.fill(panel.adviceBytes);
        maintenance.fill(panel.maintenance);
        cpuShare.fill(panel.cpuShare);
        limits.fill(panel.limits);
        goal.fill(panel.goal);
        today.fill(panel.today);
        // Filled by hand, unlike the others: the text is computed from the limits and `tip.value`
        // is not consulted. Telling the tip therefore serves only to call its watchers.
        panel.tip.fill(
            [this](const QDateTime&) -> std::optional<PanelTip> {
                if (!limits.value.claude)
                    return std::nullopt;
                return PanelTip{u"limits"_qs, u"Claude limit near"_qs, u"See the limits"_qs};
            },
            [this](QObject* context, const std::function<void()>& changed) {
                tip.watchers.emplace_back(context, changed);
            });
    }
    // Puts empty parts back, since the filled ones hold functions that point into this object.
    ~PanelOwners() { panel = PanelReading(); }
    // A copy or move would leave those functions pointing at the old object.
    Q_DISABLE_COPY_MOVE(PanelOwners)
};

} // namespace

class MenuBarViewsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void renderingKeepsTheAspectAtTwiceThePoints_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QSize>("bitmap");
        QTest::addColumn<QSizeF>("points");
        // At 18 points high the width is 64 × 18 / 32 = 36 points, and the bitmap has twice as
        // many pixels each way.
        QTest::newRow("64 x 32 points") << QSize(64, 32) << 1.0 << QSize(72, 36) << QSizeF(36, 18);
        // At ratio 2 the picture measures 10 × 0.5 points. A height below one point counts as one,
        // so the width is 10 × 18 / 1 = 180 points and not 360.
        QTest::newRow("a picture lower than a point") << QSize(20, 1) << 2.0 << QSize(360, 36) << QSizeF(180, 18);
        QTest::newRow("square at double resolution") << QSize(128, 128) << 2.0 << QSize(36, 36) << QSizeF(18, 18);
    }
    void renderingKeepsTheAspectAtTwiceThePoints()
    {
        QFETCH(QSize, pixels);
        QFETCH(double, ratio);
        QFETCH(QSize, bitmap);
        QFETCH(QSizeF, points);
        QImage picture(pixels, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        picture.setDevicePixelRatio(ratio);
        const QPixmap rendered = Mascot::rendered(picture, 18);
        QCOMPARE(rendered.size(), bitmap);
        QCOMPARE(rendered.deviceIndependentSize(), points);
        // The middle pixel shows that the picture was really drawn and not just an empty bitmap of
        // the right size.
        QCOMPARE(rendered.toImage().pixelColor(bitmap.width() / 2, bitmap.height() / 2), QColor(Qt::red));
    }

    void aPictureWithoutWidthComesBackAsItIs()
    {
        QImage narrow(1, 32, QImage::Format_ARGB32);
        // The height of 0.32 points counts as one, so the scaled width would be 0.01 × 18 = 0.18
        // points. No bitmap can be made of that, and the original comes back with its size and
        // ratio.
        narrow.setDevicePixelRatio(100); // 0.01 points wide: less than a pixel at 18 points
        const QPixmap rendered = Mascot::rendered(narrow, 18);
        QCOMPARE(rendered.size(), QSize(1, 32));
        QCOMPARE(rendered.devicePixelRatio(), 100.0);
    }

    // Without the pictures the mood's symbol is drawn at 0.68 of the height.
    void missingPicturesShowTheSymbol()
    {
        Mascot idea(MascotMood::idea, 18);
        QVERIFY(!idea.showsPicture());
        // 18 × 0.68 = 12.24.
        QCOMPARE(idea.symbolPoints(), 12.24);
        QCOMPARE(idea.symbolColor(), QColor(0xff, 0xcc, 0x00));
        Mascot thumbs(MascotMood::thumbsup, 18);
        QCOMPARE(thumbs.symbolColor(), Color::systemOrange());
        QCOMPARE(thumbs.accessibleName(), u"rovivo-thumbsup"_qs);
        const QImage drawn = test::screenshot(thumbs, u"Mascot-thumbsup"_qs, QSize(36, 36));
        QVERIFY(!drawn.isNull());
        // An icon without sizes would draw nothing; this shows that the symbol also stands in when
        // an icon is asked for.
        QCOMPARE(Mascot::icon(MascotMood::sleeping, 18).availableSizes().isEmpty(), false);
    }

    void goalReading_data()
    {
        QTest::addColumn<std::vector<Goal>>("goals");
        QTest::addColumn<QString>("word");
        QTest::addColumn<std::optional<double>>("share");
        QTest::addColumn<QColor>("tint");
        // Overdue goals are counted instead of named, and the bar is full.
        QTest::newRow("two overdue") << std::vector{goalDue(u"a"_qs, "2025-02-01 00:00", "2025-03-01 00:00"),
                                                    goalDue(u"b"_qs, "2025-02-01 00:00", "2025-03-05 00:00")}
                                     << u"2 overdue"_qs << std::optional(1.0) << Color::systemRed();
        QTest::newRow("none") << std::vector<Goal>{} << u"none set"_qs << std::optional<double>()
                              << Color::systemGray();
        // The text is cut to 24 characters. Twelve of 240 hours have passed, a share of 0.05, and
        // the nine and a half days that remain are shown as 10.
        QTest::newRow("ten days left, long text")
            << std::vector{goalDue(u"Ship the shop's first paid plan"_qs, "2025-03-10 00:00", "2025-03-20 00:00")}
            << u"Ship the shop's first pa: 10 days left"_qs << std::optional(0.05) << Color::systemGreen();
        // From 9 March noon to 13 March midnight is 84 hours, 24 of them gone. Two and a half days
        // remain, shown as 3, and that few turn the colour orange.
        QTest::newRow("three days left") << std::vector{goalDue(u"Blog"_qs, "2025-03-09 12:00", "2025-03-13 00:00")}
                                         << u"Blog: 3 days left"_qs << std::optional(24.0 / 84.0)
                                         << Color::systemOrange();
        // Set and due at the same moment leave a span of zero to divide by, so there is no share;
        // the days left are still counted.
        QTest::newRow("due not after set")
            << std::vector{goalDue(u"Odd"_qs, "2025-03-20 00:00", "2025-03-20 00:00")} << u"Odd: 10 days left"_qs
            << std::optional<double>() << Color::systemGreen();
    }
    void goalReading()
    {
        QFETCH(std::vector<Goal>, goals);
        QFETCH(QString, word);
        QFETCH(std::optional<double>, share);
        QFETCH(QColor, tint);
        // Two steps in a row: the goals are condensed into the panel's goal, then that is put into
        // words and colour.
        const GaugeReading reading = panelGauges::goal(
            goalGauge::reading(goals, test::localAt(berlin, "2025-03-10 12:00"), berlin));
        QCOMPARE(reading.word, word);
        QCOMPARE(reading.share.has_value(), share.has_value());
        if (share)
            QVERIFY2(qAbs(*reading.share - *share) < 0.001, qPrintable(QString::number(*reading.share)));
        QCOMPARE(reading.tint, tint);
    }

    void continuingAndFocusReadings()
    {
        // Nine of seven is over the limit: the bar's share passes 1 and the colour turns red. With
        // nothing in progress the second half of the text is left out.
        const GaugeReading over = panelGauges::continuing(9, 7, 0);
        QCOMPARE(over.word, u"9 of 7"_qs);
        QCOMPARE(over.tint, Color::systemRed());
        QVERIFY(*over.share > 1); // the bar draws it full
        const GaugeReading calm = panelGauges::continuing(3, 7, 2);
        QCOMPARE(calm.word, u"3 of 7 · 2 in progress"_qs);
        QCOMPARE(calm.tint, Color::systemGreen());
        QCOMPARE(panelGauges::continuing(1, 0, 0).share, std::optional(1.0)); // a limit of 0 counts as 1
        // No reading at all, as opposed to an empty one, lets the panel leave the Focus row out.
        QCOMPARE(panelGauges::focus({}), std::optional<GaugeReading>());
        QCOMPARE(panelGauges::focus({u"shop"_qs, u"blog"_qs})->word, u"shop, blog"_qs);
        QCOMPARE(panelGauges::inbox(4).word, u"4 callouts"_qs);
        QCOMPARE(panelGauges::inbox(0).word, u"empty"_qs);
        // A database that could not be read is no empty Inbox.
        QCOMPARE(panelGauges::inbox(0, true).word, u"could not be read"_qs);
        QCOMPARE(panelGauges::inbox(0, true).tint, Color::systemRed());
    }

    // The parts the panel reads stay empty until their owner's slice fills them; then each reads
    // what its owner holds and calls its watchers once per change.
    void thePartsReadTheirOwnersAndCallOncePerChange()
    {
        test::StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        const QDateTime now = test::localAt(berlin, "2025-03-10 12:00");
        // No owner is attached yet: the part reports itself unfilled, and reading one gives the
        // default value, so the panel works without these stores.
        QVERIFY(!panelReading(store).limits.filled());
        QCOMPARE(panelReading(store).goal.read(now), PanelGoal{});

        UsageStore& usage = store.attach<UsageStore>();
        GoalStore& goals = store.attach<GoalStore>();
        // Days left are counted in the store's calendar, which has to match the zone of `now` and
        // of the goals.
        store.clock().setCalendar([] { return berlin; });
        const PanelReading& panel = panelReading(store);
        QObject watcher;
        int limitCalls = 0;
        int goalCalls = 0;
        // The counters tell one call from two: a store that told its watchers twice for a single
        // change would fail here.
        panel.limits.watch(&watcher, [&limitCalls] { ++limitCalls; });
        panel.goal.watch(&watcher, [&goalCalls] { ++goalCalls; });

        const ClaudeUsage::Limits week{{{ClaudeUsage::Window::sevenDay, 87, now, now}}};
        usage.set(&UsageState::claudeLimits, std::optional(week));
        QCOMPARE(limitCalls, 1);
        QCOMPARE(panel.limits.read(now).claude, std::optional(week));
        QCOMPARE(panel.limits.read(now).codex, std::optional<ClaudeUsage::Limits>());

        Goal ship = goalDue(u"Ship the shop's first paid plan"_qs, "2025-03-10 00:00", "2025-03-20 00:00");
        ship.id = QUuid::createUuid();
        goals.saveGoal(ship);
        QCOMPARE(goalCalls, 1);
        const PanelGoal next = panel.goal.read(now);
        QCOMPARE(next.overdue, 0);
        QVERIFY(next.next);
        // The text is already cut to 24 characters in the reading, before any gauge sees it.
        QCOMPARE(next.next->text, u"Ship the shop's first pa"_qs);
        // Ten days ahead is not yet near.
        QVERIFY(!next.next->near);
        // Due nine days before `now`, so it is counted as overdue.
        Goal blog = goalDue(u"Blog"_qs, "2025-02-01 00:00", "2025-03-01 00:00");
        blog.id = QUuid::createUuid();
        goals.saveGoal(blog);
        QCOMPARE(goalCalls, 2);
        QCOMPARE(panel.goal.read(now).overdue, 1);
        // Two saved goals have not called the watcher of the limits: each part tells only its own.
        QCOMPARE(limitCalls, 1);
    }

    // A goal the goals file did not take is no goal set: the gauge says the goals are not saved
    // until a write succeeds.
    void theGoalGaugeSaysNotSaved()
    {
        test::StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        const QDateTime now = test::localAt(berlin, "2025-03-10 12:00");
        GoalStore& goals = store.attach<GoalStore>();
        store.clock().setCalendar([] { return berlin; });
        const PanelReading& panel = panelReading(store);
        // A file where the support folder should be: the goals file cannot be written.
        const QString folder = QFileInfo(GoalStore::goalsFilePath()).absolutePath();
        // The folder goes first, so that a plain file can take its name; nothing can then be
        // created beneath that path.
        QDir(folder).removeRecursively();
        test::writeFile(folder, "in the way");
        Goal lost = goalDue(u"G2-new"_qs, "2025-03-10 00:00", "2025-03-15 00:00");
        lost.id = QUuid::createUuid();
        QVERIFY(!goals.saveGoal(lost));
        // The way is clear again, but the gauge must go on saying "not saved", as no write has
        // happened since. The next save also has to create the folder anew.
        QVERIFY(QFile::remove(folder));
        const GaugeReading unsaved = panelGauges::goal(panel.goal.read(now));
        QCOMPARE(unsaved.word, u"not saved"_qs);
        QCOMPARE(unsaved.tint, Color::systemRed());
        Goal kept = goalDue(u"G3"_qs, "2025-03-10 00:00", "2025-03-20 00:00");
        kept.id = QUuid::createUuid();
        QVERIFY(goals.saveGoal(kept));
        // The gauge names the goal whose save failed: it was kept in memory and counts again once
        // a write succeeds. Due on the 15th, it comes before G3 on the 20th.
        QCOMPARE(panelGauges::goal(panel.goal.read(now)).word, u"G2-new: 5 days left"_qs);
    }

    // Each part the panel reads redraws the lines that show it when its owner tells of a
    // change, with no other refresh of the panel.
    void eachPartRedrawsTheLinesThatShowIt_data()
    {
        // Each name needs a branch in the chain of the test below; a row without one ends in QFAIL
        // instead of passing unnoticed.
        QTest::addColumn<QString>("part");
        for (const char* part :
             {"goal", "today", "storage", "openRemovals", "adviceBytes", "maintenance", "tip", "limits", "cpuShare"})
            QTest::newRow(part) << QString::fromLatin1(part);
    }
    void eachPartRedrawsTheLinesThatShowIt()
    {
        QFETCH(QString, part);
        test::StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        store.attach<SteeringStore>();
        store.setCachedFolders(portfolio());
        // Declared before the panel, so the parts are filled when the panel is built, and the
        // panel is gone before the owners empty them.
        PanelOwners owners(ProjectReadModel::forOwners(store).panel());
        // The storage line needs a low disk and advice over a gigabyte: each row brings the last
        // of the two.
        const qint64 advice = 5'000'000'000;
        // The row for this part starts without advice, so that telling it is what completes the
        // condition.
        if (part != u"adviceBytes"_qs)
            owners.adviceBytes.value = advice;
        const PanelVolume data{u"Data"_qs, 2'000'000'000, 500'000'000'000, PanelLevel::critical};
        const PanelStorage critical{PanelLevel::critical, data};
        if (part != u"storage"_qs)
            owners.storage.value = critical;
        // The other rows start with enough advice but storage at ok. That keeps the storage line
        // away, and what appears later comes from the part under test.
        const bool quietFromTheStart = part != u"storage"_qs && part != u"adviceBytes"_qs;
        if (quietFromTheStart)
            owners.storage.value.level = PanelLevel::ok;
        MenuBarPanel panel(store);
        panel.show();
        const auto macWords = [&panel] { return gaugeWords(panel.macGauges()); };
        // Finds the row afresh on each call, as a redraw may have replaced the widget.
        const auto gaugeWord = [&panel](Part gauge) {
            const QWidget* shown = panel.part(gauge);
            const auto* row = shown ? shown->findChild<GaugeRow*>() : nullptr;
            return row ? row->reading().word : QString();
        };
        // Taken before anything is told. Rows that cannot name an exact text compare with this to
        // show that something changed.
        const QStringList macBefore = macWords();
        QCOMPARE(panel.part(Part::quiet), nullptr);
        QCOMPARE(gaugeWord(Part::goals), u"none set"_qs);

        if (part == u"goal"_qs) {
            // There is no event loop turn between telling and checking, here or in the other
            // branches, so the redraw has to happen within the call.
            owners.goal.tell(PanelGoal{2, std::nullopt});
            QCOMPARE(gaugeWord(Part::goals), u"2 overdue"_qs);
        } else if (part == u"today"_qs) {
            owners.today.tell(PanelToday{4, true});
            const auto* card = panel.part(Part::card)->findChild<DecideTodayCard*>();
            QVERIFY(card);
            QCOMPARE(card->figures().today, 4);
            QVERIFY(card->figures().more);
        } else if (part == u"storage"_qs) {
            owners.storage.tell(critical);
            // Only the start of the line is compared, which leaves the amount and its format open.
            QVERIFY(textOf(panel.part(Part::quiet), "lineText").startsWith(u"Storage critical · free up "_qs));
            // One storage reading feeds two places, the quiet line and the Mac gauges, and both
            // have to follow it.
            QVERIFY(macWords() != macBefore);
        } else if (part == u"openRemovals"_qs) {
            owners.openRemovals.tell(3);
            QCOMPARE(textOf(panel.part(Part::quiet), "lineText"), u"Freeing up · 3 left"_qs);
        } else if (part == u"adviceBytes"_qs) {
            owners.adviceBytes.tell(advice);
            QVERIFY(textOf(panel.part(Part::quiet), "lineText").startsWith(u"Storage critical · free up "_qs));
        } else if (part == u"maintenance"_qs) {
            owners.maintenance.tell(PanelMaintenance{true, false});
            QCOMPARE(textOf(panel.part(Part::quiet), "lineText"), u"Mac under load — Rovivo Service paused"_qs);
        } else if (part == u"tip"_qs) {
            // The tip comes with the help's progress: the limit is there before the tip is told.
            owners.limits.value.claude = ClaudeUsage::Limits{};
            owners.tip.tell(std::nullopt);
            QCOMPARE(textOf(panel.part(Part::quiet), "lineText"), u"Claude limit near · See the limits ›"_qs);
        } else if (part == u"limits"_qs) {
            const QDateTime at(QDate(2026, 12, 19), QTime(10, 0), Qt::UTC);
            // The tip is computed from the limits, so telling the limits alone must redraw the
            // gauge and the quiet line.
            owners.limits.tell(PanelLimits{ClaudeUsage::Limits{{{ClaudeUsage::Window::sevenDay, 87, at, at}}}, {}});
            QVERIFY2(macWords().contains(u"87% of week"_qs), qPrintable(macWords().join(u", "_qs)));
            QCOMPARE(textOf(panel.part(Part::quiet), "lineText"), u"Claude limit near · See the limits ›"_qs);
        } else if (part == u"cpuShare"_qs) {
            owners.cpuShare.tell(0.5);
            QVERIFY(macWords() != macBefore);
        } else {
            QFAIL(qPrintable(u"no case for "_qs + part));
        }
    }

    // Before any project: header, welcome, menu row and no cards.
    void emptyStoresShowTheWelcome()
    {
        test::StoreFixture fixture;
        fixture.store().attach<SteeringStore>();
        MenuBarPanel panel(fixture.store());
        panel.show();
        QVERIFY(panel.showsWelcome());
        // The card exists during the welcome but is hidden; it shows once projects arrive.
        QCOMPARE(panel.part(Part::card)->isVisible(), false);
        QCoreApplication::processEvents(); // parts built while shown appear on the next turn
        QVERIFY(!test::screenshot(panel, u"MenuBarPanel-empty"_qs).isNull());
        fixture.store().setCachedFolders(portfolio());
        QVERIFY(!panel.showsWelcome());
        QVERIFY(panel.part(Part::card)->isVisible());
    }

    // The panel is as wide as the stored text size asks, and follows a change of it.
    void thePanelsWidthFollowsTheTextSize()
    {
        test::StoreFixture fixture;
        fixture.store().attach<SteeringStore>();
        fixture.store().setCachedFolders(portfolio());
        MenuBarPanel panel(fixture.store());
        QCOMPARE(panel.sizeHint().width(), 344);
        // The last pair is a value that is no known size: it falls back to the standard width of
        // 344.
        for (const auto& [stored, width] :
             {std::pair(u"large"_qs, 376), std::pair(u"extraLarge"_qs, 408), std::pair(u"gigantic"_qs, 344)}) {
            QVERIFY(Defaults::standard().setValue(TextSize::settingKey(), stored));
            Typography::apply(&panel, TextSize::storedScale());
            QCOMPARE(panel.sizeHint().width(), width);
        }
        // The setting lives outside the fixture and would change the widths in later tests.
        QVERIFY(Defaults::standard().remove(TextSize::settingKey()));
    }

    // The card counts what waits and what is decided; the Focus row hides while Focus is empty.
    void theCardAndTheGaugesReadTheStore()
    {
        test::StoreFixture fixture;
        fixture.store().attach<SteeringStore>();
        // Attached but empty, so the missing Focus row below is due to the empty list and not to a
        // missing store.
        fixture.store().attach<FocusStore>();
        fixture.store().setCachedFolders(portfolio());
        MenuBarPanel panel(fixture.store());
        panel.show();
        const auto* card = qobject_cast<DecideTodayCard*>(panel.part(Part::card)->findChild<DecideTodayCard*>());
        QVERIFY(card);
        QCOMPARE(card->figures().decided, 2);
        QCOMPARE(card->figures().total, 5);
        // The label is compared with the card's own figure, so the test does not fix how many
        // projects the rules leave waiting.
        QCOMPARE(textOf(card, "cardPending"), QString::number(card->figures().pending));
        QCOMPARE(textOf(card, "cardDecided"), u"2 of 5 decided"_qs);
        QCOMPARE(panel.part(Part::focus), nullptr);
        // The card brightens under the pointer; the gauge rows show the highlight behind them.
        QCOMPARE(qobject_cast<HoverButton*>(panel.part(Part::card))->look(), HoverButton::Look::lift);
        QCOMPARE(qobject_cast<HoverButton*>(panel.part(Part::continuing))->look(), HoverButton::Look::highlight);
        const auto* continuing = panel.part(Part::continuing)->findChild<GaugeRow*>();
        // Only "shop" is decided as Weiter; "blog" is decided too, but parked, and does not count
        // here.
        QVERIFY(continuing->reading().word.startsWith(u"1 of 7"_qs));
        QCOMPARE(panel.part(Part::inbox)->findChild<GaugeRow*>()->reading().word, u"empty"_qs);
        QCOMPARE(panel.part(Part::goals)->findChild<GaugeRow*>()->reading().word, u"none set"_qs);
        QCoreApplication::processEvents(); // parts built while shown appear on the next turn
        QVERIFY(!test::screenshot(panel, u"MenuBarPanel-cards"_qs).isNull());
    }

    // The Mac gauges read the agents' limits as they change: the Codex gauge joins once there
    // is a Codex reading.
    void theMacGaugesFollowTheAgentsLimits()
    {
        test::StoreFixture fixture;
        fixture.store().attach<SteeringStore>();
        UsageStore& usage = fixture.store().attach<UsageStore>();
        fixture.store().setCachedFolders(portfolio());
        MenuBarPanel panel(fixture.store());
        panel.show();
        const auto words = [&panel] { return gaugeWords(panel.macGauges()); };
        QCOMPARE(words().size(), 4);
        // Without a reading the Claude gauge stays in place and shows a dash, whereas the Codex
        // gauge is left out entirely.
        QCOMPARE(words().at(3), u"—"_qs);
        const QDateTime at(QDate(2026, 12, 19), QTime(10, 0), Qt::UTC);
        // Two windows are given so that the gauge has to choose: 87 beats 42, and the week is
        // shown.
        usage.set(&UsageState::claudeLimits,
                  std::optional(ClaudeUsage::Limits{
                      {{ClaudeUsage::Window::fiveHour, 42, at, at}, {ClaudeUsage::Window::sevenDay, 87, at, at}}}));
        usage.set(&UsageState::codexLimits,
                  std::optional(ClaudeUsage::Limits{{{ClaudeUsage::Window::fiveHour, 12, at, at}}}));
        // Each gauge shows its agent's worst window.
        QCOMPARE(words().size(), 5);
        QCOMPARE(words().at(3), u"87% of week"_qs);
        QCOMPARE(words().at(4), u"12% of 5 h"_qs);
    }

    // A status change rebuilds the status line alone; a change of the projects rebuilds the
    // card and the Continuing row and leaves the status line standing.
    void aChangeRedrawsOnlyTheLinesItTouches()
    {
        test::StoreFixture fixture;
        fixture.store().attach<SteeringStore>();
        std::vector<FolderCache> rows = portfolio();
        fixture.store().setCachedFolders(rows);
        fixture.store().reportSuccess(lcStore(), u"Deep analysis: shop"_qs);
        MenuBarPanel panel(fixture.store());
        QCOMPARE(panel.statusText(), u"Deep analysis: shop"_qs);
        // QPointers are used because a deleted widget's address may be given to a new one. Once
        // the widget is gone the pointer is null, so a rebuilt line cannot pass for the old one.
        const QPointer status = panel.part(Part::status);
        const QPointer card = panel.part(Part::card);
        const QPointer continuing = panel.part(Part::continuing);
        const QPointer goals = panel.part(Part::goals);

        fixture.store().reportFailure(lcStore(), u"No AI provider — check Settings"_qs);
        QCOMPARE(panel.statusText(), u"No AI provider — check Settings"_qs);
        // One line, cut at its end; the whole cleaned text is the tooltip.
        QCOMPARE(panel.part(Part::status)->toolTip(), u"No AI provider — check Settings"_qs);
        QCOMPARE(panel.part(Part::status)->findChild<KitLabel*>()->lineLimit(), 1);
        QVERIFY(panel.part(Part::status) != status.data());
        QCOMPARE(panel.part(Part::card), card.data());
        QCOMPARE(panel.part(Part::continuing), continuing.data());

        // The status line was rebuilt just now, so the comparison after the next change needs the
        // new widget.
        const QPointer newStatus = panel.part(Part::status);
        // A copy of the figures, not a reference: the same card is updated in place below.
        const CardFigures before = card->findChild<DecideTodayCard*>()->figures();
        // "notes" becomes a project to continue. That raises the decided count from 2 to 3 and the
        // Continuing row from "1 of 7" to "2 of 7".
        rows[2].data->decision = test::absentProject(u"notes"_qs, Verdict::Weiter).data->decision;
        fixture.store().setCachedFolders(rows);
        QCOMPARE(panel.part(Part::status), newStatus.data());
        // The card stands and shows the new figures.
        QCOMPARE(panel.part(Part::card), card.data());
        const auto* shown = card->findChild<DecideTodayCard*>();
        QCOMPARE(shown->figures().decided, before.decided + 1);
        QCOMPARE(shown->findChild<KitLabel*>(u"cardDecided"_qs)->text(),
                 u"%1 of %2 decided"_qs.arg(before.decided + 1).arg(before.total));
        // The button around the card carries the spoken text, so it has to be renewed although
        // neither widget is replaced.
        QCOMPARE(card->accessibleName(), shown->accessibleName());
        QVERIFY(panel.part(Part::continuing) != continuing.data());
        QCOMPARE(panel.part(Part::goals), goals.data());
        QVERIFY(panel.part(Part::continuing)->findChild<GaugeRow*>()->reading().word.startsWith(u"2 of 7"_qs));

        // An empty status removes the line instead of leaving a blank one.
        fixture.store().reportStatus(lcStore(), QString());
        QCOMPARE(panel.part(Part::status), nullptr);
    }

    // A mission under way is the quiet line, a plain button that shows no hover; the other lines
    // show the highlight.
    void theMissionLineShowsNoHover()
    {
        test::StoreFixture fixture;
        fixture.store().attach<SteeringStore>();
        Mission mission;
        mission.id = QUuid::createUuid();
        mission.state = Mission::State::Running;
        // A single unfinished step gives the "0/1" in the line.
        mission.steps.push_back(MissionStep{});
        std::vector<FolderCache> rows = portfolio();
        FolderCache atlas = test::absentProject(u"atlas"_qs);
        atlas.data->mission = mission;
        rows.push_back(atlas);
        fixture.store().setCachedFolders(rows);
        MenuBarPanel panel(fixture.store());
        auto* line = qobject_cast<HoverButton*>(panel.part(Part::quiet));
        QVERIFY(line);
        QCOMPARE(textOf(line, "lineText"), u"atlas: 0/1 · running"_qs);
        QCOMPARE(line->look(), HoverButton::Look::plain);
        // Sent by hand, as no real pointer moves in the test. A button with another look could
        // show its highlight now.
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        QCoreApplication::sendEvent(line, &enter);
        QVERIFY(!line->hoverShown());
        // A finished mission is no longer worth a line, so the quiet place is empty again.
        rows.back().data->mission->state = Mission::State::Done;
        fixture.store().setCachedFolders(rows);
        QCOMPARE(panel.part(Part::quiet), nullptr);
    }

    // Without anything more pressing, the help's tip is the quiet line; its cross hides that tip
    // for good, the line itself opens the tip's feature (which counts it discovered), and either
    // way the line goes, as no other tip applies.
    void theHelpsTipIsTheLastQuietLine_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("dismissed");
        QTest::newRow("the cross hides the tip") << u"hideTip"_qs << true;
        QTest::newRow("the line opens the feature") << u"tipLine"_qs << false;
    }

    void theHelpsTipIsTheLastQuietLine()
    {
        QFETCH(QString, button);
        QFETCH(bool, dismissed);
        // The help's progress is shared by the whole process. It is cleared here and at the end;
        // otherwise the tip dismissed in the first row would be missing in the second.
        PelorProgress& progress = PelorHost::shared().progress();
        progress.setDismissedHints({});
        progress.setDiscovered({});
        test::StoreFixture fixture;
        fixture.store().attach<SteeringStore>();
        UsageStore& usage = fixture.store().attach<UsageStore>();
        fixture.store().setCachedFolders(portfolio());
        PelorHost::shared().tellPanel(fixture.store());
        fixture.store().attach<HelpTips>(PelorHost::shared());
        MenuBarPanel panel(fixture.store());
        panel.show();
        // Nothing is pressing and no limit is known yet, so the line that appears below is due to
        // the limit.
        QCOMPARE(panel.part(Part::quiet), nullptr);
        // The real time is used because currentHint() takes no time from the caller.
        const auto at = QDateTime::currentDateTimeUtc();
        usage.set(&UsageState::claudeLimits,
                  std::optional(ClaudeUsage::Limits{{{ClaudeUsage::Window::sevenDay, 87, at, at}}}));
        const auto hint = PelorHost::shared().currentHint(fixture.store());
        QVERIFY(hint);
        QVERIFY(hint->text.startsWith(u"Claude limit at 87%"_qs));
        QWidget* tip = panel.part(Part::quiet);
        QVERIFY(tip);
        // The expected line is put together from the hint itself, so the panel and the help have
        // to agree on the wording.
        QCOMPARE(textOf(tip, "lineText"), hint->text + u" · "_qs + hint->action + u" ›"_qs);
        QCOMPARE(tip->findChild<KitLabel*>(u"lineText"_qs)->lineLimit(), 2);
        auto* hide = tip->findChild<QToolButton*>(u"hideTip"_qs);
        QVERIFY(hide);
        QCOMPARE(hide->toolTip(), u"Don’t show this tip again"_qs);
        QCOMPARE(hide->accessibleName(), u"Hide tip"_qs);
        QCoreApplication::processEvents(); // parts built while shown appear on the next turn
        QVERIFY(!test::screenshot(panel, u"MenuBarPanel-tip"_qs).isNull());
        // Finds either the cross or the line by the row's object name; both are buttons inside the
        // same tip.
        auto* pressed = tip->findChild<QAbstractButton*>(button);
        QVERIFY(pressed);
        // The click takes the line away, so `tip`, `hide` and `pressed` are not used after it;
        // `hint` is held by value and remains valid.
        pressed->click();
        // The two outcomes exclude each other: the cross records a dismissal and no discovery, the
        // line a discovery and no dismissal.
        QCOMPARE(progress.dismissedHints().contains(hint->feature.id), dismissed);
        QCOMPARE(progress.isDiscovered(hint->feature.id), !dismissed);
        QCOMPARE(panel.part(Part::quiet), nullptr);
        progress.setDismissedHints({});
        progress.setDiscovered({});
    }

    // Critical memory pressure holds the maintenance runs back, and the quiet line says so; it
    // goes again when the pressure eases or the service is off.
    void criticalMemoryPressureReachesTheQuietLine()
    {
        // Takes the place of Linux's memory pressure file, whose text format the lines written
        // below follow.
        const QString file = test::homeDir() + u"/pressure"_qs;
        // Tight to begin with: the first reading shows, and tight holds nothing back.
        test::writeFile(file, "some avg10=20.00 avg60=0.00 avg300=0.00 total=0\n");
        test::StoreFixture fixture;
        fixture.store().attach<SteeringStore>();
        fixture.store().setCachedFolders(portfolio());
        MainRegistry registry(fixture.store());
        registerDiskViews(registry, registry.attachSlice<DevSpaceStore>());
        registerMaintenanceViews(registry);
        MenuBarPanel panel(fixture.store(), &registry);
        panel.show();
        auto& disk = fixture.store().slice<DiskStore>();
        auto& maintenance = fixture.store().slice<MaintenanceStore>();
        // A short interval lets a rewritten file be noticed within milliseconds; the checks that
        // depend on it wait with QTRY.
        disk.memory().start(std::chrono::milliseconds(20), file);
        // Waiting for the first reading matters: an absent line proves nothing while the file has
        // not yet been read.
        QTRY_VERIFY(disk.memory().level() == DiskLevel::knapp);
        QVERIFY(!maintenance.systemUnderLoad());
        QCOMPARE(panel.part(Part::quiet), nullptr);
        test::writeFile(file,
                        "some avg10=50.00 avg60=0.00 avg300=0.00 total=0\nfull avg10=30.00 avg60=0 avg300=0 total=0\n");
        // Waits on the store, then looks at the panel without waiting: the line has to be there as
        // soon as the store reports the load.
        QTRY_VERIFY(maintenance.systemUnderLoad());
        QWidget* line = panel.part(Part::quiet);
        QVERIFY(line);
        QCOMPARE(textOf(line, "lineText"), u"Mac under load — Rovivo Service paused"_qs);
        // The pressure file still says critical; switching the service off is enough to end the
        // load state, at once and without a new reading.
        fixture.store().changeConfig([](WibbeltConfig& config) { config.maintenance.enabled = false; });
        QVERIFY(!maintenance.systemUnderLoad());
        QCOMPARE(panel.part(Part::quiet), nullptr);
        // The pressure never eased, so the line is back as soon as the service is on.
        fixture.store().changeConfig([](WibbeltConfig& config) { config.maintenance.enabled = true; });
        QVERIFY(panel.part(Part::quiet));
        test::writeFile(file, "some avg10=0.00 avg60=0.00 avg300=0.00 total=0\n");
        // The drop is noticed only at the next reading of the file, hence the repeated comparison.
        QTRY_COMPARE(panel.part(Part::quiet), nullptr);
    }
};

TAVRIN_TEST(MenuBarViewsTest)
#include "MenuBarViewsTest.moc"
