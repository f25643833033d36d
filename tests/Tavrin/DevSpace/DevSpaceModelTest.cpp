/*
 * Pins down the rules that judge developer items, all against one fixed moment: the tier an item
 * falls into, whether its name marks it as throw-away, whether a removal may still go ahead or
 * needs force, and what a report adds up. modelNow() and modelItem() build the inputs, so ages do
 * not depend on the machine's clock. The table-driven slots come in pairs: Qt Test runs the _data
 * slot first, then the slot of the same name once per row. Kind, Status and Tier can be table
 * columns because the shared meta-type header declares them.
 */
#include "Tavrin/DevSpace/DevSpace.h"
#include "tests/Tavrin/DevSpace/DevSpaceMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QTimeZone>
#include <QtTest>

using namespace tavrin;
using DevSpace::Item;
using ItemKind = DevSpace::Kind;
using DevSpace::Status;
using SpaceTier = DevSpace::Tier;

namespace {

// Fixed in UTC, so an age given in seconds stays exact: no daylight-saving shift can push an item
// across a limit such as 30 days.
QDateTime modelNow()
{
    return QDateTime(QDate(2026, 3, 2), QTime(12, 0), QTimeZone::utc());
}

// secondsAgo counts back from modelNow(). A negative value puts the last use in the future, and
// nullopt leaves lastUsed unset.
Item modelItem(ItemKind kind, const QString& title, Status status, std::optional<qint64> secondsAgo, qint64 bytes = 0)
{
    Item item;
    item.kind = kind;
    item.path = u"/h/"_qs + title;
    item.title = title;
    item.bytes = bytes;
    item.status = std::move(status);
    // This asks whether a value is present, not whether it is nonzero: 0 still sets lastUsed, to
    // modelNow() itself.
    if (secondsAgo)
        item.lastUsed = modelNow().addSecs(-*secondsAgo);
    return item;
}

} // namespace

// The tier, throw-away and re-check rules of developer items, and the report's queries.
class DevSpaceModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tierFollowsStatusKindAndAge_data()
    {
        QTest::addColumn<ItemKind>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<Status>("status");
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<SpaceTier>("tier");
        // The column is a plain qint64 and cannot hold nullopt, so -1 marks a missing last use and
        // the test slot turns it back. A last use one second in the future can therefore not be
        // written in this table.
        const qint64 none = -1;
        // 30 × 86'400 = 2'592'000 seconds. The limit itself already counts as old; the next row is
        // one second younger and still in use.
        QTest::newRow("exactly 30 days") << ItemKind::emulator << u"Pixel"_qs << Status::active({u"A"_qs})
                                         << qint64(2'592'000) << SpaceTier::wahrscheinlich;
        QTest::newRow("a second less") << ItemKind::emulator << u"Pixel"_qs << Status::active({u"A"_qs})
                                       << qint64(2'591'999) << SpaceTier::inGebrauch;
        // 3 × 86'400 = 259'200 seconds. With QA in the title three days are enough; the next row
        // has the same kind, status and age and stays in use.
        QTest::newRow("QA device after 3 days") << ItemKind::simulator << u"QA iPhone 15 \u00B7 iOS 17.2"_qs
                                                << Status::recent() << qint64(259'200) << SpaceTier::wahrscheinlich;
        QTest::newRow("same device without QA") << ItemKind::simulator << u"iPhone 15 \u00B7 iOS 17.2"_qs
                                                << Status::recent() << qint64(259'200) << SpaceTier::inGebrauch;
        // These are more than 1041 days, yet the active cache does not age out, while the active
        // emulator above does after 30.
        QTest::newRow("active cache at any age")
            << ItemKind::cache << u"npm"_qs << Status::active({u"A"_qs}) << qint64(90'000'000) << SpaceTier::inGebrauch;
        // Being used ten seconds ago does not protect an orphan: its status outweighs its age.
        QTest::newRow("orphan cache") << ItemKind::cache << u"npm"_qs << Status::orphan(u"belongs to no project"_qs)
                                      << qint64(10) << SpaceTier::kannWeg;
        QTest::newRow("unknown, 40 days") << ItemKind::derivedData << u"App"_qs << Status::unknown()
                                          << qint64(40 * 86'400) << SpaceTier::wahrscheinlich;
        // Without a last use there is no age to hold against the item, so it is not taken for old.
        QTest::newRow("no last use") << ItemKind::derivedData << u"App"_qs << Status::recent() << none
                                     << SpaceTier::inGebrauch;
        // addSecs() gets +86'400 here, so the last use lies a day after modelNow(). The negative
        // age must not pass for a great one.
        QTest::newRow("use in the future")
            << ItemKind::derivedData << u"App"_qs << Status::recent() << qint64(-86'400) << SpaceTier::inGebrauch;
        // Age and name both speak for removal here, but a running device comes before either.
        QTest::newRow("running is in use")
            << ItemKind::emulator << u"test"_qs << Status::running() << qint64(90 * 86'400) << SpaceTier::inGebrauch;
        QTest::newRow("dormant can go") << ItemKind::derivedData << u"App"_qs << Status::dormant({u"A"_qs}) << none
                                        << SpaceTier::kannWeg;
    }
    void tierFollowsStatusKindAndAge()
    {
        QFETCH(ItemKind, kind);
        QFETCH(QString, title);
        QFETCH(Status, status);
        QFETCH(qint64, secondsAgo);
        QFETCH(SpaceTier, tier);
        const Item item = modelItem(kind, title, status, secondsAgo == -1 ? std::nullopt : std::optional(secondsAgo));
        QCOMPARE(DevSpace::tier(item, modelNow()), tier);
    }

    void throwawayNames_data()
    {
        QTest::addColumn<ItemKind>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("throwaway");
        // "latest" ends in "test", but the marker has to stand as a word of its own.
        QTest::newRow("latest build") << ItemKind::simulator << u"latest build"_qs << false;
        QTest::newRow("my-test") << ItemKind::simulator << u"my-test"_qs << true;
        QTest::newRow("Test Phone") << ItemKind::simulator << u"Test Phone"_qs << true;
        QTest::newRow("e2e") << ItemKind::simulator << u"e2e"_qs << true;
        // Eight digits on their own read as a date stamp. The next row holds the same eight inside
        // a run of nine, which does not count.
        QTest::newRow("date stamp") << ItemKind::simulator << u"Pixel 20240115"_qs << true;
        QTest::newRow("longer number") << ItemKind::simulator << u"Pixel 120240115"_qs << false;
        // The underscore has to separate words here, although a regular expression's \b treats it
        // as part of a word.
        QTest::newRow("underscore") << ItemKind::emulator << u"Pixel_7_API_34_test"_qs << true;
        QTest::newRow("runtime part ignored") << ItemKind::simulator << u"iPhone \u00B7 smoke"_qs << false;
        // The title that would mark a device leaves a build folder alone: the kind is looked at
        // too.
        QTest::newRow("build folder") << ItemKind::derivedData << u"test"_qs << false;
    }
    void throwawayNames()
    {
        QFETCH(ItemKind, kind);
        QFETCH(QString, title);
        QFETCH(bool, throwaway);
        QCOMPARE(DevSpace::isThrowaway(modelItem(kind, title, Status::recent(), std::nullopt)), throwaway);
    }

    // The second argument is the tier the item was chosen in. Even the choice from the in-use tier
    // does not let a running item go, while the active one passes there; chosen as kannWeg, the
    // same active item is refused because it no longer fits that tier.
    void stillAllowedRefusesRunning()
    {
        const Item running = modelItem(ItemKind::simulator, u"iPhone"_qs, Status::running(), std::nullopt);
        const Item active = modelItem(ItemKind::derivedData, u"App"_qs, Status::active({u"A"_qs}), qint64(10));
        QVERIFY(!DevSpace::stillAllowed(running, SpaceTier::inGebrauch, modelNow()));
        QVERIFY(DevSpace::stillAllowed(active, SpaceTier::inGebrauch, modelNow()));
        QVERIFY(!DevSpace::stillAllowed(active, SpaceTier::kannWeg, modelNow()));
    }

    // Only a dormant or an orphan item passes the removal's status fence on its own; every other
    // one that its re-check let go is removed by force, whichever tier it was chosen in.
    void removalForcesAllButDormantAndOrphan_data()
    {
        QTest::addColumn<Status>("status");
        QTest::addColumn<bool>("forced");
        QTest::newRow("active") << Status::active({u"A"_qs}) << true;
        QTest::newRow("recent") << Status::recent() << true;
        QTest::newRow("unknown") << Status::unknown() << true;
        // This says how a removal would be done, not that it may be: stillAllowed() refuses
        // running items.
        QTest::newRow("running") << Status::running() << true;
        QTest::newRow("dormant") << Status::dormant({u"A"_qs}) << false;
        QTest::newRow("orphan") << Status::orphan(u"belongs to no project"_qs) << false;
    }
    void removalForcesAllButDormantAndOrphan()
    {
        QFETCH(Status, status);
        QFETCH(bool, forced);
        QCOMPARE(DevSpace::forcesRemoval(modelItem(ItemKind::emulator, u"Pixel"_qs, status, qint64(10))), forced);
    }

    // Up to three names are written out and the rest counted: five names end in "+2", four in
    // "+1", three have no suffix.
    void labelsAndNames()
    {
        QCOMPARE(Status::dormant({u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs}).label(), u"dormant: A, B, C +2"_qs);
        QCOMPARE(Status::active({u"A"_qs, u"B"_qs, u"C"_qs}).label(), u"active: A, B, C"_qs);
        QCOMPARE(Status::running().label(), u"running right now"_qs);
        QCOMPARE(DevSpace::names({u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}), u"A, B, C +1"_qs);
    }

    void reportQueries()
    {
        DevSpace::Report report;
        report.items = {modelItem(ItemKind::cache, u"npm"_qs, Status::orphan(u"x"_qs), std::nullopt, 100),
                        modelItem(ItemKind::emulator, u"Pixel"_qs, Status::running(), std::nullopt, 50),
                        modelItem(ItemKind::cache, u"pip"_qs, Status::active({u"A"_qs}), std::nullopt, 7)};
        QCOMPARE(report.offered().size(), std::size_t(1));
        QCOMPARE(report.offeredBytes(), qint64(100));
        QCOMPARE(report.bytes(ItemKind::cache), qint64(107));
        // The running emulator and the active cache make 50 + 7 = 57; the orphan cache with its
        // 100 bytes belongs to kannWeg.
        QCOMPARE(report.bytesAt(SpaceTier::inGebrauch, std::nullopt, modelNow()), qint64(57));
        QCOMPARE(report.itemsOf(ItemKind::emulator).front().title, u"Pixel"_qs);
        DevSpace::Report unoffered;
        unoffered.items = {report.items[1], report.items[2]};
        QVERIFY(unoffered.offered().empty());
        QCOMPARE(unoffered.offeredBytes(), qint64(0));
        // Emulators come before caches although the items start with a cache, and an empty list
        // gives an empty text.
        QCOMPARE(DevSpace::countLine(report.items), u"1 emulator, 2 caches"_qs);
        QCOMPARE(DevSpace::countLine({}), QString());
    }

    void kindTextsRoundTrip()
    {
        // Reading back is strict: "Cache" with a capital letter gives nullopt, not the nearest
        // kind.
        for (ItemKind kind : DevSpace::allKinds)
            QCOMPARE(enumFromString<ItemKind>(enumToString(kind)), std::optional(kind));
        QCOMPARE(enumFromString<ItemKind>(u"Cache"_qs), std::nullopt);
    }
};

TAVRIN_TEST(DevSpaceModelTest)
#include "DevSpaceModelTest.moc"
