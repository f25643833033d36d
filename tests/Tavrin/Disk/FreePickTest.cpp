/*
 * Turns developer items, disk offers and project leftovers into a FreePick and checks the grouped
 * lines, ticks and works it makes of them, then the confirmation and page texts built from the
 * same data. The small helpers below make the inputs, and a fixed clock keeps idle times the same
 * on each run. Keys are the thread through the tests: groups hand them out, the button and the
 * preselection tick them, and works() turns ticked keys into FreeWork values, which FreeConfirm
 * describes. Apart from that constant clock the tests share no state, so their order does not
 * matter. Many expected strings are complete sentences, so a change of wording has to be made here
 * too.
 */
#include "Tavrin/Disk/FreePick.h"
#include "Tavrin/Disk/FreeConfirm.h"
#include "Tavrin/Disk/FreePageText.h"
#include "Tavrin/Disk/StorageArea.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// QTest keeps the values of data columns through Qt's meta-type system, so the FreeWork and Kind
// columns further down rely on these declarations. The macro has to stand outside any namespace,
// hence the qualified names.
Q_DECLARE_METATYPE(tavrin::FreeWork)
Q_DECLARE_METATYPE(tavrin::DevSpace::Kind)

namespace {

// Fixed and in UTC, so neither the day of the run nor the machine's time zone changes a group, a
// tier or a text.
const QDateTime pickNow = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

// The name passed on is the part of the key after its last slash: "/code/a/node_modules" gives
// "node_modules", while "default" has no slash and stays whole. The blocking reason is set
// afterwards because the call to made() takes none; without a reason the offer stays free to tick.
DiskOffer offer(DiskOffer::Kind kind, const QString& key, qint64 bytes, DevSpace::Tier tier,
                std::optional<QString> blocked = std::nullopt)
{
    DiskOffer made = DiskOffer::made(kind, key, key.section(u'/', -1), "detail of " + key, bytes, tier, "projekte");
    made.blocked = std::move(blocked);
    return made;
}

// The last use is set 60 days before the fixed clock, which is 2 April 2026. That is past the
// 30-day and 3-day limits the page texts speak of, so in these tests the status and the kind
// decide where an item lands, not a borderline idle time.
DevSpace::Item item(const QString& path, qint64 bytes, DevSpace::Status status,
                    DevSpace::Kind kind = DevSpace::Kind::emulator)
{
    return {kind, path, path.section(u'/', -1), bytes, pickNow.addDays(-60), std::move(status), std::nullopt};
}

// The path is built from the name, so the selection key of project "shop" is "L:/code/shop". The
// literal 0 plays no part in the expected sizes, which add up the leftovers. inUse stays unset
// here; tests that need a held project set it on the result.
DiskWatch::ProjectSpace project(const QString& name, std::vector<DiskWatch::Leftover> leftovers)
{
    return {"/code/" + name, name, "Park", 0, std::move(leftovers)};
}

// Keys in display order, including lines that cannot be ticked. That is the difference from
// group.keys, which holds just what the group's button may tick.
QStringList keysOf(const FreePick::Group& group)
{
    QStringList keys;
    for (const FreePick::Line& line : group.lines)
        keys << line.key;
    return keys;
}

// Stands in for the queue's lookup. The hash is captured by value, so the returned function stays
// usable after the argument is gone. A key that is not queued has to give nullopt, hence the
// contains() check: value() alone would return a default-made state for it.
FreePick::QueueState queueWith(QHash<QString, FreeState> states)
{
    return [states](const QString& key) -> std::optional<FreeState> {
        return states.contains(key) ? std::optional(states.value(key)) : std::nullopt;
    };
}

// Works with the names p0, p1 and so on, at 1000 bytes each. With equal sizes the input order is
// the expected order, so the last listed name follows from the count: p13 for fourteen.
std::vector<FreeWork> worksOf(std::size_t count)
{
    std::vector<FreeWork> works;
    for (std::size_t i = 0; i < count; ++i)
        works.push_back(FreeWork::disk(
            offer(DiskOffer::Kind::buildFiles, "/code/p" + QString::number(i), 1000, DevSpace::Tier::kannWeg)));
    return works;
}

} // namespace

// What the free picker lists, what its buttons tick, what it queues, the question before it
// queues, and the selections of the pages around it.
class FreePickTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void groupsByTierOffersFirstLargestFirst()
    {
        FreePick pick;
        // The small item comes before the big one, so the expected order cannot come from the
        // input. The running item is the largest of the three and still has to end up in the last
        // group: its status outweighs its size.
        pick.items = {item("/avd/small", 100, DevSpace::Status::dormant({"old"})),
                      item("/avd/busy", 900, DevSpace::Status::running()),
                      item("/avd/big", 800, DevSpace::Status::orphan("no project"))};
        // The two offers of 50 bytes test that sorting is stable: a stays before b. The offer of
        // 700 is held by a process, so it leads the displayed lines but must be absent from the
        // group's keys.
        pick.offers = {offer(DiskOffer::Kind::buildFiles, "/code/a/node_modules", 50, DevSpace::Tier::kannWeg),
                       offer(DiskOffer::Kind::tempFolder, "/tmp/x", 700, DevSpace::Tier::kannWeg, "a process"),
                       offer(DiskOffer::Kind::buildFiles, "/code/b/target", 50, DevSpace::Tier::kannWeg),
                       offer(DiskOffer::Kind::dockerCleanup, "default", 10, DevSpace::Tier::wahrscheinlich)};
        // Four leftovers in one project become a single line. Its detail names the first three
        // folders, while its size counts all four: 30 + 20 + 10 + 5 = 65.
        pick.leftovers = {project("shop",
                                  {{"/code/shop/node_modules", 30},
                                   {"/code/shop/dist", 20},
                                   {"/code/shop/.venv", 10},
                                   {"/code/shop/target", 5}})};
        const std::vector<FreePick::Group> groups = pick.groups(pickNow);
        // Leftovers form the first group, followed by the three tiers. The indexes used below
        // depend on this order, and the size check stops the test before they could reach past the
        // end.
        QCOMPARE(groups.size(), std::size_t(4));
        QCOMPARE(groups[0].title, QString("Build leftovers"));
        QCOMPARE(groups[0].keys, QStringList{"L:/code/shop"});
        QCOMPARE(groups[0].lines[0].detail, QString("Park · node_modules, dist, .venv"));
        QCOMPARE(groups[0].lines[0].bytes, qint64(65));
        QCOMPARE(groups[1].title, QString("Safe to Remove"));
        // Offers before items, each largest first; equal sizes keep their order.
        QCOMPARE(keysOf(groups[1]),
                 (QStringList{"O:tempFolder:/tmp/x", "O:buildFiles:/code/a/node_modules", "O:buildFiles:/code/b/target",
                              "/avd/big", "/avd/small"}));
        // The button ticks the items first, then the offers; a blocked offer is left out.
        QCOMPARE(groups[1].keys,
                 (QStringList{"/avd/big", "/avd/small", "O:buildFiles:/code/a/node_modules",
                              "O:buildFiles:/code/b/target"}));
        // This is the temp folder, first because 700 is the largest offer. Being in use takes away
        // the tick but not the way to look at it: the path can still be revealed.
        const FreePick::Line& blocked = groups[1].lines[0];
        QVERIFY(!blocked.selectable);
        QCOMPARE(blocked.chip, std::optional<QString>("in use"));
        QCOMPARE(blocked.reveal, std::optional<QString>("/tmp/x"));
        QCOMPARE(groups[2].title, QString("Probably Unneeded"));
        QCOMPARE(groups[2].lines[0].reveal, std::nullopt); // "default" is no path
        QCOMPARE(groups[3].title, QString("In Use"));
        // A group can have lines and no keys. Its one line is running, so the group's button has
        // nothing to tick.
        QVERIFY(groups[3].keys.isEmpty());
        QCOMPARE(groups[3].lines[0].chip, std::optional<QString>("running"));
        QVERIFY(!groups[3].lines[0].selectable);
        QCOMPARE(groups[3].lines[0].detail, QString("running right now · last used last month"));
    }

    // FreePick lists whatever project it is given, even one with no folders. Leaving such projects
    // out is the job of FreePageText::tierLines, as the test of the pages shows. Ticking the line
    // still yields one work, of 0 bytes.
    void aProjectWithoutLeftoversShowsItsVerdictAlone()
    {
        FreePick pick;
        pick.leftovers = {project("empty", {})};
        // Copied, not bound by reference: the vector of groups is not kept, and a reference into a
        // temporary one would dangle on the next line.
        const FreePick::Line line = pick.groups(pickNow)[0].lines[0];
        QCOMPARE(line.detail, QString("Park · "));
        QCOMPARE(line.bytes, qint64(0));
        QCOMPARE(FreePick::summary(pick.works({line.key}, pickNow)), QString("1 selected · 0 B"));
    }

    // Follows one set of ticks through two presses of a group's button. A key is open when the
    // queue does not hold it or has finished with it; waiting and running keys are closed, and the
    // button leaves their ticks alone.
    void groupButtonTicksAndUnticksOnlyOpenKeys()
    {
        const QStringList keys{"A", "B", "C"};
        // C waits and is closed. B is done, so it may be ticked again and stays open.
        const FreePick::QueueState state = queueWith({{"C", FreeState::waiting()}, {"B", FreeState::done(5)}});
        const QStringList open = FreePick::openKeys(keys, state);
        // The added parentheses around lists of several elements are needed: the preprocessor does
        // not treat braces as grouping, so their commas would split the macro's arguments.
        QCOMPARE(open, (QStringList{"A", "B"}));
        QSet<QString> chosen{"A", "C"};
        // A is ticked and B is not. One open key without a tick is enough for "Select All", and
        // the press then adds what is missing instead of toggling each key.
        QCOMPARE(FreePick::buttonTitle(open, chosen), std::optional<QString>("Select All"));
        chosen = FreePick::pressed(open, chosen);
        QCOMPARE(chosen, (QSet<QString>{"A", "B", "C"}));
        QCOMPARE(FreePick::buttonTitle(open, chosen), std::optional<QString>("Select None"));
        // Both open keys are ticked now, so the same call takes them away. It removes just the
        // open ones, which is why C survives.
        chosen = FreePick::pressed(open, chosen);
        QCOMPARE(chosen, QSet<QString>{"C"}); // the waiting tick stays
        // With one key running and the other waiting nothing is open, and without open keys there
        // is no title to show.
        const FreePick::QueueState busy = queueWith({{"A", FreeState::running()}, {"B", FreeState::waiting()}});
        QCOMPARE(FreePick::buttonTitle(FreePick::openKeys({"A", "B"}, busy), {}), std::nullopt);
    }

    // QTest calls the slot with the _data suffix first and then runs the test of the same name
    // once per row. A developer item's key is its bare path, leftovers start with "L:" and offers
    // with "O:" and their kind. Only the first prefix goes: "O:dockerCleanup:default" keeps
    // "dockerCleanup:", so offers of different kinds with the same key stay apart in the queue.
    void queueKeysDropTheLinePrefix_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("queue");
        QTest::newRow("item") << "/avd/pixel"
                              << "/avd/pixel";
        QTest::newRow("leftovers") << "L:/code/shop"
                                   << "/code/shop";
        QTest::newRow("offer") << "O:dockerCleanup:default"
                               << "dockerCleanup:default";
    }
    void queueKeysDropTheLinePrefix()
    {
        QFETCH(QString, selection);
        QFETCH(QString, queue);
        QCOMPARE(FreePick::queueKey(selection), queue);
    }

    void worksFollowTheTicksAndPreselectionSkipsWhatIsHeld()
    {
        FreePick pick;
        pick.items = {item("/avd/old", 100, DevSpace::Status::dormant({"old"})),
                      item("/avd/busy", 900, DevSpace::Status::running())};
        pick.offers = {offer(DiskOffer::Kind::buildFiles, "/code/a/node_modules", 50, DevSpace::Tier::kannWeg),
                       offer(DiskOffer::Kind::tempFolder, "/tmp/x", 700, DevSpace::Tier::kannWeg, "a process")};
        pick.leftovers = {project("shop", {{"/code/shop/node_modules", 30}})};
        // Four lines could be ticked by their tier or as leftovers, but the temp folder is
        // blocked, and the running emulator is no candidate at all. Three keys remain.
        const QSet<QString> preselected = pick.preselection();
        QCOMPARE(preselected, (QSet<QString>{"/avd/old", "L:/code/shop", "O:buildFiles:/code/a/node_modules"}));
        // The extra key matches no line and is dropped without an error, as happens when a ticked
        // thing has vanished since. The selection is an unordered set, so the order of the works
        // has to come from the pick: items, then leftovers, then offers.
        const std::vector<FreeWork> works = pick.works(preselected + QSet<QString>{"gone"}, pickNow);
        QCOMPARE(works.size(), std::size_t(3));
        // The work records the tier the item was chosen under, here the one a dormant item falls
        // into. FreeConfirm words its warnings by that tier.
        QCOMPARE(works[0], FreeWork::dev(pick.items[0], DevSpace::Tier::kannWeg));
        QCOMPARE(works[1], FreeWork::leftovers(pick.leftovers[0]));
        QCOMPARE(works[2], FreeWork::disk(pick.offers[0]));
        // 100 + 30 + 50 = 180; the blocked 700 and the running 900 are not in it.
        QCOMPARE(FreePick::summary(works), QString("3 selected · 180 bytes"));
    }

    // Leftovers a process keeps are listed with that process, and neither the preselection nor
    // the group's button ticks them.
    void leftoversInUseAreListedWithTheirProcessAndNeverTicked()
    {
        FreePick pick;
        DiskWatch::ProjectSpace busy = project("game", {{"/code/game/build", 80}});
        // The reason is free text, and the line's detail repeats it between the area and the
        // folder names.
        busy.inUse = "make is running in it";
        pick.leftovers = {busy, project("shop", {{"/code/shop/node_modules", 30}})};
        QCOMPARE(pick.preselection(), QSet<QString>{"L:/code/shop"});
        const std::vector<FreePick::Group> groups = pick.groups(pickNow);
        QCOMPARE(groups.size(), std::size_t(1));
        // Two lines but one key: the held project is shown, and the button passes over it.
        QCOMPARE(groups[0].keys, QStringList{"L:/code/shop"});
        const FreePick::Line& line = groups[0].lines[0];
        QCOMPARE(line.title, QString("game"));
        QVERIFY(!line.selectable);
        QCOMPARE(line.chip, std::optional<QString>("in use"));
        QCOMPARE(line.detail, QString("Park · make is running in it · build"));
        QVERIFY(groups[0].lines[1].selectable);
    }

    // A single work is asked about by name, several by their number. Sizes are decimal, so 2000
    // bytes read as 2 KB. The message has two parts split by a blank line, the list of works and
    // the notes on them; the tests below use that blank line to look at one part alone.
    void confirmationNamesWhatGoes()
    {
        const std::vector<FreeWork> one{FreeWork::leftovers(project("shop", {{"/code/shop/node_modules", 2000}}))};
        const std::optional<FreeConfirm> asked = FreeConfirm::of(one);
        // Has to come before the dereferences below: QVERIFY leaves the test function when it
        // fails. An empty list of works yields no confirmation, as the last check shows.
        QVERIFY(asked);
        QCOMPARE(asked->question, QString("Free up “Build leftovers shop”?"));
        QCOMPARE(asked->message,
                 QString("Build leftovers shop — 2 KB: node_modules\n\nBuild leftovers: Git ignores these folders; the "
                         "next build "
                         "creates them again. It runs in the background, item by item; right before, Tavrin checks "
                         "each one again. No Trash."));
        QCOMPARE(asked->confirm, QString("Free Up 2 KB"));
        QVERIFY(!asked->critical);
        QVERIFY(!FreeConfirm::of({}));
    }

    // At most six folders are named per project and the rest is counted: 8 folders give pkg0 to
    // pkg5 "and 2 more", with 8 × 100 = 800 bytes for all of them. Folders are given relative to
    // their project, so "web/build" keeps its parent and nested folders can be told apart.
    void confirmationNamesTheFoldersALeftoverRemovalDeletes()
    {
        std::vector<DiskWatch::Leftover> many;
        for (int i = 0; i < 8; ++i)
            many.push_back({"/code/shop/pkg" + QString::number(i) + "/dist", 100});
        const std::optional<FreeConfirm> asked = FreeConfirm::of(
            {FreeWork::leftovers(project("shop", many)),
             FreeWork::leftovers(project("site", {{"/code/site/.next", 50}, {"/code/site/web/build", 50}}))});
        QCOMPARE(asked->message.section("\n\n", 0, 0),
                 QString("Build leftovers shop — 800 bytes: pkg0/dist, pkg1/dist, pkg2/dist, pkg3/dist, pkg4/dist, "
                         "pkg5/dist and 2 more\nBuild leftovers site — 100 bytes: .next, web/build"));
    }

    // Compares one passage, since this promise about what cannot be restored is the point here. If
    // it is missing, the whole message is printed.
    void worktreeNoteSaysRebuildableFoldersAreDeleted()
    {
        const std::optional<FreeConfirm> asked = FreeConfirm::of(
            {FreeWork::disk(offer(DiskOffer::Kind::worktree, "/code/shop-agent", 10, DevSpace::Tier::kannWeg))});
        QVERIFY2(asked->message.contains("local files git ignores go to the Trash, except folders a build or install "
                                         "makes again (node_modules, build, dist and the like), which are deleted "
                                         "for good."),
                 qPrintable(asked->message));
    }

    // Tests both sides of the limit. Fourteen works get fourteen lines, ending in "p13 — 1 KB".
    // Fifteen also get fourteen names, plus a closing line that counts the rest, so the column
    // "lines" is 15 there as well.
    void confirmationListsFourteenLines_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("last");
        QTest::newRow("fourteen") << 14 << 14 << "p13 — 1 KB";
        QTest::newRow("fifteen") << 15 << 15 << "… and 1 more";
    }
    void confirmationListsFourteenLines()
    {
        QFETCH(int, count);
        QFETCH(int, lines);
        QFETCH(QString, last);
        const std::optional<FreeConfirm> asked = FreeConfirm::of(worksOf(std::size_t(count)));
        const QStringList items = asked->message.section("\n\n", 0, 0).split(u'\n');
        QCOMPARE(items.size(), lines);
        QCOMPARE(items.last(), last);
        QCOMPARE(asked->question, QString("Free up %1 items?").arg(count));
    }

    // The alert turns critical for a developer item chosen while in use, but not for a disk offer
    // of the same tier. The ending depends on the Trash: the folder goes there, so its note says
    // that the rest is deleted for good, while the other two end in "No Trash."
    void confirmationWarnsOfWhatIsInUse_data()
    {
        QTest::addColumn<FreeWork>("work");
        QTest::addColumn<bool>("critical");
        QTest::addColumn<QString>("note");
        QTest::newRow("folder in use is no warning")
            << FreeWork::disk(offer(DiskOffer::Kind::folder, "/home/u/old", 10, DevSpace::Tier::inGebrauch)) << false
            << "The folder goes to the Trash. An app that needs it may start fresh or stop working: put it back from "
               "the Trash in that case. It runs in the background, item by item; right before, Tavrin checks each "
               "one again. What is not said to go to the Trash is deleted for good.";
        QTest::newRow("developer item in use")
            << FreeWork::dev(item("/avd/a", 10, DevSpace::Status::active({"shop"})), DevSpace::Tier::inGebrauch) << true
            << "Tavrin considers 1 of them in use — you decide otherwise. The emulator is gone along with its app "
               "data; a new one is quickly set up in Android Studio. It runs in the background, item by item; right "
               "before, Tavrin checks each one again. No Trash.";
        // The status is the same as in the row above, active with one project. The tier chosen for
        // the work makes the difference: "probably unneeded" brings a remark on its idle time and
        // no critical alert.
        QTest::newRow("idle developer item")
            << FreeWork::dev(item("/c/gradle", 10, DevSpace::Status::active({"shop"}), DevSpace::Kind::cache),
                             DevSpace::Tier::wahrscheinlich)
            << false
            << "1 of them belong to active projects but have not been used for 30 days. The next build downloads "
               "the packages again. It runs in the background, item by item; right before, Tavrin checks each one "
               "again. No Trash.";
    }
    void confirmationWarnsOfWhatIsInUse()
    {
        QFETCH(FreeWork, work);
        QFETCH(bool, critical);
        QFETCH(QString, note);
        const std::optional<FreeConfirm> asked = FreeConfirm::of({work});
        QCOMPARE(asked->critical, critical);
        // Takes everything after the first blank line, which leaves out the list of works and
        // compares the notes in full.
        QCOMPARE(asked->message.section("\n\n", 1), note);
    }

    // Two kinds of model call for the same sentence, and it must not be repeated for each work.
    void modelsAreNamedOnce()
    {
        const std::optional<FreeConfirm> asked = FreeConfirm::of(
            {FreeWork::disk(offer(DiskOffer::Kind::ollama, "llama", 10, DevSpace::Tier::wahrscheinlich)),
             FreeWork::disk(offer(DiskOffer::Kind::hfModel, "/hf/x", 10, DevSpace::Tier::wahrscheinlich))});
        QCOMPARE(asked->message.count("Models can be downloaded again"), 1);
    }

    void pagesChooseTheirLines()
    {
        // The cache belongs to an active project. Though idle for 60 days, it appears in neither
        // tier below and shows up just in the cache page's "used" figure.
        DevSpace::Report devSpace{{item("/avd/old", 100, DevSpace::Status::dormant({"old"})),
                                   item("/c/npm", 300, DevSpace::Status::active({"shop"}), DevSpace::Kind::cache)},
                                  pickNow};
        DiskWatch::Report report{
            {}, {project("shop", {{"/code/shop/node_modules", 30}}), project("bare", {})}, pickNow};
        const std::vector<DiskOffer> offers{
            offer(DiskOffer::Kind::buildFiles, "/code/a/node_modules", 50, DevSpace::Tier::kannWeg),
            offer(DiskOffer::Kind::hfModel, "/hf/x", 70, DevSpace::Tier::wahrscheinlich)};
        const FreePick safe = FreePageText::tierLines(DevSpace::Tier::kannWeg, devSpace, report, offers, pickNow);
        QCOMPARE(safe.items.size(), std::size_t(1));
        QCOMPARE(safe.leftovers.size(), std::size_t(1)); // a project without leftovers is not listed
        QCOMPARE(safe.offers.size(), std::size_t(1));
        // The size is handed in and printed as given, while the number of items is counted from
        // the pick: one item, one project and one offer. The 180 matches their sum, 100 + 30 + 50.
        QCOMPARE(FreePageText::tierMeta(180, safe), QString("180 bytes in 3 items"));
        const FreePick probably = FreePageText::tierLines(DevSpace::Tier::wahrscheinlich, devSpace, report, offers,
                                                          pickNow);
        QVERIFY(probably.leftovers.empty());
        QCOMPARE(FreePageText::tierMeta(70, probably), QString("70 bytes in 1 item"));
        // The report holds two projects, but "bare" has nothing to remove and is not counted.
        QCOMPARE(FreePageText::leftoversMeta(report), QString("30 bytes in 1 project"));
        // A project whose leftovers are in use is listed, but counts neither its bytes nor as an item.
        DiskWatch::ProjectSpace held = project("held", {{"/code/held/node_modules", 40}});
        held.inUse = QString("sleep is running in it");
        report.projects.push_back(held);
        const FreePick withHeld = FreePageText::tierLines(DevSpace::Tier::kannWeg, devSpace, report, offers, pickNow);
        // The held project is listed, so there are two leftovers lines. Size and count are the
        // same as before it was added: its 40 bytes would have made 220, and its line a fourth
        // item.
        QCOMPARE(withHeld.leftovers.size(), std::size_t(2));
        QCOMPARE(FreePageText::tierMeta(
                     storageAreas::tierBytes(DevSpace::Tier::kannWeg, devSpace, report, offers, pickNow), withHeld),
                 QString("180 bytes in 3 items"));
        report.projects.pop_back();
        // Without a report this text falls back to zeros, whereas devSpaceMeta returns nullopt. A
        // caller of devSpaceMeta has to handle the missing text.
        QCOMPARE(FreePageText::leftoversMeta(std::nullopt), QString("0 B in 0 projects"));
        QCOMPARE(FreePageText::devSpaceMeta(devSpace, DevSpace::Kind::cache, pickNow),
                 std::optional<QString>("300 bytes used · 0 B safe to remove · 0 B probably unneeded"));
        QCOMPARE(FreePageText::devSpaceMeta(std::nullopt, DevSpace::Kind::cache, pickNow), std::nullopt);
        // No cache listed: the floor, not "0 B used".
        QCOMPARE(FreePageText::devSpaceMeta(DevSpace::Report{{}, pickNow}, DevSpace::Kind::cache, pickNow),
                 std::optional<QString>("nothing of 50 MB or more · 0 B safe to remove · 0 B probably unneeded"));
        QVERIFY(FreePageText::devSpaceLines(std::nullopt, DevSpace::Kind::cache).items.empty());
    }

    // The way back from works to lines: each work returns to the list of its kind, and within a
    // list the order of the works is kept, so the model stays ahead of the build files.
    void worksBecomeLinesAgain()
    {
        const DevSpace::Item idle = item("/avd/idle", 100, DevSpace::Status::active({"shop"}));
        const DiskWatch::ProjectSpace shop = project("shop", {{"/code/shop/node_modules", 30}});
        const DiskOffer model = offer(DiskOffer::Kind::hfModel, "/hf/x", 70, DevSpace::Tier::wahrscheinlich);
        const DiskOffer build = offer(DiskOffer::Kind::buildFiles, "/code/a/target", 50, DevSpace::Tier::kannWeg);
        const std::vector<FreeWork> works{FreeWork::disk(model), FreeWork::dev(idle, DevSpace::Tier::wahrscheinlich),
                                          FreeWork::leftovers(shop), FreeWork::disk(build)};
        const FreePick lines = FreePick::of(works);
        QCOMPARE(lines.items, std::vector<DevSpace::Item>{idle});
        QCOMPARE(lines.leftovers, std::vector<DiskWatch::ProjectSpace>{shop});
        QCOMPARE(lines.offers, (std::vector<DiskOffer>{model, build}));
        // The offer of 70 and the developer item of 100 share this tier. The next check gives 50,
        // not 80, because the shop's 30 bytes are left out.
        QCOMPARE(FreePick::bytesIn(works, DevSpace::Tier::wahrscheinlich), qint64(170));
        QCOMPARE(FreePick::bytesIn(works, DevSpace::Tier::kannWeg), qint64(50)); // leftovers never count
    }

    void volumeTierLinesNameWhatTheyHold()
    {
        DevSpace::Report devSpace{{item("/avd/old", 100, DevSpace::Status::dormant({"old"}))}, pickNow};
        DiskWatch::Report report{{}, {project("shop", {{"/code/shop/node_modules", 30}})}, pickNow};
        const std::vector<DiskOffer> offers{
            offer(DiskOffer::Kind::nodeVersion, "/nvm/v18", 50, DevSpace::Tier::wahrscheinlich)};
        // Only the beginning and the end are compared, so the sentence may say more in between.
        // With no reports and no offers, as in the call after it, just the reason remains, without
        // a colon or a list.
        const QString safe = FreePageText::tierDescription(DevSpace::Tier::kannWeg, devSpace, report, offers, pickNow);
        QVERIFY2(safe.startsWith("belongs to dormant projects or to none at all: 1 emulator, "), qPrintable(safe));
        QVERIFY2(safe.endsWith(", build leftovers in 1 project"), qPrintable(safe));
        const QString probably = FreePageText::tierDescription(DevSpace::Tier::wahrscheinlich, std::nullopt,
                                                               std::nullopt, {}, pickNow);
        QCOMPARE(probably, QString("belongs to active projects but unused for 30 days — test devices after 3 days"));
        // A tier leads to a page only when it holds something: 1 is enough for a route, 0 gives
        // none.
        QCOMPARE(FreePageText::tierRoute(DevSpace::Tier::wahrscheinlich, 1),
                 std::optional<QString>("tier:wahrscheinlich"));
        QCOMPARE(FreePageText::tierRoute(DevSpace::Tier::kannWeg, 0), std::nullopt);
        QCOMPARE(FreePageText::tierRoute(DevSpace::Tier::inGebrauch, 500), std::optional<QString>("tier:inGebrauch"));
        QCOMPARE(FreePageText::tierRoute(DevSpace::Tier::inGebrauch, 0), std::nullopt);
    }

    void developerPagesExplainTheirRule_data()
    {
        QTest::addColumn<DevSpace::Kind>("kind");
        QTest::addColumn<QString>("rule");
        QTest::newRow("caches") << DevSpace::Kind::cache << "in the last 14 days.";
        QTest::newRow("emulators") << DevSpace::Kind::emulator << "has not been used for 30 days.";
    }
    void developerPagesExplainTheirRule()
    {
        QFETCH(DevSpace::Kind, kind);
        QFETCH(QString, rule);
        const QString text = FreePageText::devSpaceExplanation(kind);
        // The page must open with the same consequence the confirmation uses, so both places tell
        // the user the same thing. Only the rule at the end differs by kind: 14 days for caches,
        // 30 for emulators.
        QVERIFY2(text.startsWith(FreeConfirm::consequence(kind) + " "), qPrintable(text));
        QVERIFY2(text.endsWith(rule), qPrintable(text));
    }
};

// QtTest finds the slots through the meta-object that moc generates. The class is defined in a
// .cpp file, so the moc file has to be included after it.
TAVRIN_TEST(FreePickTest)

#include "FreePickTest.moc"
