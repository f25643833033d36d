/*
 * Runs PelorProgress on Defaults domains with fresh names, and checks PelorRank::rank and
 * PelorHintText::fill against data tables. The progress tests change one object and then build a
 * second PelorProgress on the same domain name, because the first also answers from memory and
 * can't prove that something was stored. Discoveries land in a sibling domain with the suffix
 * .viewstate, while dismissed hints and the rank switch land in the given domain. Several tests
 * change the stored value behind a living object, so that a later write, or the lack of one,
 * becomes visible.
 */
#include "PelorKit/PelorProgress.h"
#include "PelorKit/PelorHintText.h"
#include "PelorKit/PelorRank.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;
using Values = QMap<QString, QString>;

class PelorProgressTest final : public QObject {
    Q_OBJECT

    int m_domain = 0;
    // A file that can't be opened gives a marker text, so a missing file doesn't compare equal to
    // an existing but empty one.
    static QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unread)");
    }
    // The counter is raised before use, so the first domain is test.pelor.1. QtTest runs the slots
    // on one object, so the count goes on across tests and data rows and no name comes twice in a
    // run.
    Defaults freshDefaults() { return Defaults(u"test.pelor."_qs + QString::number(++m_domain)); }

private Q_SLOTS:
    void freshDefaultsStartEmptyWithRanks()
    {
        const PelorProgress progress(freshDefaults());
        QVERIFY(progress.discovered().isEmpty());
        QVERIFY(progress.dismissedHints().isEmpty());
        // With nothing stored the ranks are shown, so hiding them needs a stored false.
        QVERIFY(progress.showRanks());
    }

    void discoveriesAreStoredSortedAndOnlyOnce()
    {
        Defaults defaults = freshDefaults();
        // A second handle on the domain that holds the discoveries, used to read and overwrite
        // them without progress knowing.
        Defaults viewState(defaults.domain() + u".viewstate"_qs);
        PelorProgress progress(defaults);
        QSignalSpy told(&progress, &PelorProgress::discoveredChanged);
        progress.markDiscovered(u"b"_qs);
        progress.markDiscovered(u"a"_qs);
        // Found as b, then a, but stored as a, b: the array is sorted, whatever the order of the
        // finds.
        QCOMPARE(viewState.value(PelorProgress::discoveredKey).toArray(), (QJsonArray{u"a"_qs, u"b"_qs}));
        QCOMPARE(told.count(), 2);
        // The marker takes the place of the stored array while progress still remembers a and b.
        // Had the repeated find of a written anything, the marker would be gone; had it signalled,
        // the count would be 3.
        viewState.setValue(PelorProgress::discoveredKey, QJsonArray{u"marker"_qs});
        progress.markDiscovered(u"a"_qs);
        QCOMPARE(told.count(), 2);
        QCOMPARE(viewState.value(PelorProgress::discoveredKey).toArray(), QJsonArray{u"marker"_qs});
        // A new object reads the store, so it sees the marker and not the names the first object
        // holds in memory.
        QCOMPARE(PelorProgress(Defaults(defaults.domain())).discovered(), QSet<QString>{u"marker"_qs});
    }

    // A page opened, by the user or by a peer the user let in, is no change of a setting: the
    // settings file stays as it was, byte for byte, while the choices stay among the settings.
    void discoveriesLeaveTheSettingsFileAsItWas()
    {
        Defaults defaults = freshDefaults();
        QVERIFY(defaults.setValue(u"unrelated"_qs, 1));
        const QByteArray before = fileBytes(defaults.filePath());
        PelorProgress progress(defaults);
        progress.markDiscovered(u"a"_qs);
        QCOMPARE(fileBytes(defaults.filePath()), before);
        QVERIFY(progress.isDiscovered(u"a"_qs));
        // The settings file didn't change, yet a new object finds the name, so it was stored
        // outside that file.
        QCOMPARE(PelorProgress(Defaults(defaults.domain())).discovered(), QSet<QString>{u"a"_qs});
        progress.dismissHint(u"a"_qs);
        progress.setShowRanks(false);
        // The choices, unlike the discoveries, do go into the given domain, each under its own
        // key.
        QCOMPARE(defaults.value(PelorProgress::dismissedKey).toArray(), QJsonArray{u"a"_qs});
        QCOMPARE(defaults.value(PelorProgress::ranksKey), QJsonValue(false));
    }

    // What earlier versions kept among the settings is read there, and kept with the next find.
    void discoveriesKeptAmongTheSettingsAreReadAndKept()
    {
        Defaults defaults = freshDefaults();
        // Stored in the settings domain alone; the .viewstate domain has nothing yet, so the read
        // has to fall back to the settings.
        QVERIFY(defaults.setValue(PelorProgress::discoveredKey, QJsonArray{u"earlier"_qs}));
        PelorProgress progress(defaults);
        QCOMPARE(progress.discovered(), QSet<QString>{u"earlier"_qs});
        progress.markDiscovered(u"now"_qs);
        QCOMPARE(PelorProgress(Defaults(defaults.domain())).discovered(), (QSet<QString>{u"earlier"_qs, u"now"_qs}));
        // The new find is not added to the settings entry, and the entry isn't cleared either.
        // Both names still come back for a new object.
        QCOMPARE(defaults.value(PelorProgress::discoveredKey).toArray(), QJsonArray{u"earlier"_qs});
    }

    // Unlike markDiscovered, dismissHint doesn't stop at a name it already knows: the second call
    // writes and signals like the first.
    void dismissingTwiceWritesAndTellsTwice()
    {
        Defaults defaults = freshDefaults();
        PelorProgress progress(defaults);
        QSignalSpy told(&progress, &PelorProgress::dismissedHintsChanged);
        progress.dismissHint(u"laeuft-noch"_qs);
        // The name stays in the object's memory, so if it is in the store again at the end, the
        // second call wrote it.
        defaults.remove(PelorProgress::dismissedKey);
        progress.dismissHint(u"laeuft-noch"_qs);
        QCOMPARE(told.count(), 2);
        QCOMPARE(defaults.value(PelorProgress::dismissedKey).toArray(), QJsonArray{u"laeuft-noch"_qs});
    }

    // Storing and signalling are separate here: each call stores, but the signal comes when the
    // value changes. The first call goes from true to false and signals, the second stays at false
    // and doesn't, yet it brings the removed key back.
    void ranksSwitchIsStoredEachTime()
    {
        Defaults defaults = freshDefaults();
        PelorProgress progress(defaults);
        QSignalSpy told(&progress, &PelorProgress::showRanksChanged);
        progress.setShowRanks(false);
        QCOMPARE(told.count(), 1);
        QVERIFY(!PelorProgress(Defaults(defaults.domain())).showRanks());
        defaults.remove(PelorProgress::ranksKey);
        progress.setShowRanks(false);
        QCOMPARE(told.count(), 1);
        QCOMPARE(defaults.value(PelorProgress::ranksKey), QJsonValue(false));
    }

    void unreadableStoredValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("stored");
        QTest::newRow("discovered as one text") << PelorProgress::discoveredKey << QJsonValue(u"a"_qs);
        // One wrong element spoils the whole array: the valid "a" is not kept either.
        QTest::newRow("discovered with a number") << PelorProgress::discoveredKey << QJsonValue(QJsonArray{u"a"_qs, 1});
        QTest::newRow("dismissed as object") << PelorProgress::dismissedKey << QJsonValue(QJsonObject{});
        // A text is not converted to a boolean, so "false" counts as unreadable and the ranks stay
        // shown.
        QTest::newRow("ranks as text") << PelorProgress::ranksKey << QJsonValue(u"false"_qs);
    }
    void unreadableStoredValues()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, stored);
        Defaults defaults = freshDefaults();
        // Goes into the settings domain for discoveredKey as well, so those rows test the fallback
        // read.
        defaults.setValue(key, stored);
        const PelorProgress progress(defaults);
        QVERIFY(progress.discovered().isEmpty());
        QVERIFY(progress.dismissedHints().isEmpty());
        QVERIFY(progress.showRanks());
    }

    void aDefaultsLockThatCannotBeTakenKeepsTheDiscoveryInMemory()
    {
        Defaults defaults = freshDefaults();
        const Defaults viewState(defaults.domain() + u".viewstate"_qs);
        // A folder where the lock file belongs: the lock cannot be opened.
        QVERIFY(QDir().mkpath(defaults.filePath() + u".lock"_qs));
        // Both domains are blocked, since the find is stored in one and the choices in the other.
        QVERIFY(QDir().mkpath(viewState.filePath() + u".lock"_qs));
        PelorProgress progress(defaults);
        QSignalSpy told(&progress, &PelorProgress::discoveredChanged);
        // None of the three calls can store, but memory and signal carry on as usual.
        progress.markDiscovered(u"a"_qs);
        progress.dismissHint(u"a"_qs);
        progress.setShowRanks(false);
        QVERIFY(progress.isDiscovered(u"a"_qs));
        QCOMPARE(told.count(), 1);
        QVERIFY(!progress.showRanks());
        // The folders go before the new object is built, so its empty result shows that nothing
        // was stored, not that a lock was in the way.
        QVERIFY(QDir(defaults.filePath() + u".lock"_qs).removeRecursively());
        QVERIFY(QDir(viewState.filePath() + u".lock"_qs).removeRecursively());
        QVERIFY(PelorProgress(Defaults(defaults.domain())).discovered().isEmpty());
    }

    // setDiscovered replaces the set and signals, but stores nothing; markDiscovered is the call
    // that writes.
    void assignedSetsStayInMemory()
    {
        Defaults defaults = freshDefaults();
        PelorProgress progress(defaults);
        QSignalSpy told(&progress, &PelorProgress::discoveredChanged);
        progress.setDiscovered({u"x"_qs});
        QCOMPARE(told.count(), 1);
        QVERIFY(progress.isDiscovered(u"x"_qs));
        QVERIFY(PelorProgress(Defaults(defaults.domain())).discovered().isEmpty());
    }

    // The rows fix the ranks by the share found: Sailor from 0.2, Boatswain from 0.4, Helmsman
    // from 0.65, Captain from 0.9. Progress is the part of the current band already covered. For 3
    // of 4 the share is 0.75, so (0.75 - 0.65) / 0.25 = 0.4 of the way to Captain.
    void ranks_data()
    {
        QTest::addColumn<qint64>("found");
        QTest::addColumn<qint64>("of");
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("next");
        QTest::addColumn<double>("progress");
        // A streamed value must have exactly the column's type, so the name is wrapped in an
        // optional QString here.
        const auto next = [](const char* name) { return std::optional(QString::fromLatin1(name)); };
        QTest::newRow("0 of 0") << 0LL << 0LL << u"Deckhand"_qs << next("Sailor") << 0.0;
        // A total of 0 can't be divided by, so it gives the lowest rank at 0, even with 5 found.
        QTest::newRow("5 of 0") << 5LL << 0LL << u"Deckhand"_qs << next("Sailor") << 0.0;
        QTest::newRow("1 of 10") << 1LL << 10LL << u"Deckhand"_qs << next("Sailor") << 0.5;
        QTest::newRow("2 of 10") << 2LL << 10LL << u"Sailor"_qs << next("Boatswain") << 0.0;
        // 13 / 20 is exactly 0.65: a share on the limit already belongs to the higher rank, at
        // progress 0.
        QTest::newRow("13 of 20") << 13LL << 20LL << u"Helmsman"_qs << next("Captain") << 0.0;
        QTest::newRow("3 of 4") << 3LL << 4LL << u"Helmsman"_qs << next("Captain") << 0.4;
        QTest::newRow("9 of 10") << 9LL << 10LL << u"Captain"_qs << std::optional<QString>() << 1.0;
        // Shares outside 0 to 1 are held at the ends: 12 of 10 is a full Captain, and -1 of 10
        // below is a Deckhand at 0.
        QTest::newRow("12 of 10") << 12LL << 10LL << u"Captain"_qs << std::optional<QString>() << 1.0;
        QTest::newRow("-1 of 10") << -1LL << 10LL << u"Deckhand"_qs << next("Sailor") << 0.0;
        // The rows with 47 sit close to the limits: 9 / 47 is about 0.191 and still Deckhand, 10 /
        // 47 about 0.213 and Sailor. Likewise 42 gives 0.894 and 43 gives 0.915, on either side of
        // 0.9.
        QTest::newRow("9 of 47") << 9LL << 47LL << u"Deckhand"_qs << next("Sailor") << (9.0 / 47 / 0.2);
        QTest::newRow("10 of 47") << 10LL << 47LL << u"Sailor"_qs << next("Boatswain") << ((10.0 / 47 - 0.2) / 0.2);
        QTest::newRow("19 of 47") << 19LL << 47LL << u"Boatswain"_qs << next("Helmsman") << ((19.0 / 47 - 0.4) / 0.25);
        QTest::newRow("31 of 47") << 31LL << 47LL << u"Helmsman"_qs << next("Captain") << ((31.0 / 47 - 0.65) / 0.25);
        QTest::newRow("42 of 47") << 42LL << 47LL << u"Helmsman"_qs << next("Captain") << ((42.0 / 47 - 0.65) / 0.25);
        QTest::newRow("43 of 47") << 43LL << 47LL << u"Captain"_qs << std::optional<QString>() << 1.0;
    }
    void ranks()
    {
        QFETCH(qint64, found);
        QFETCH(qint64, of);
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, next);
        QFETCH(double, progress);
        const PelorRank::Rank rank = PelorRank::rank(found, of);
        QCOMPARE(rank.name, name);
        QCOMPARE(rank.next, next);
        // An absolute tolerance, because the relative comparison QCOMPARE uses for doubles fails
        // when 0.0 is expected and rounding leaves a tiny rest.
        QVERIFY2(qAbs(rank.progress - progress) < 1e-9, qPrintable(QString::number(rank.progress)));
    }

    void hintTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Values>("values");
        QTest::addColumn<std::optional<QString>>("filled");
        const QMap<QString, QString> three{{u"count"_qs, u"3"_qs}};
        QTest::newRow("one placeholder") << u"Dev servers still running: {count}"_qs << three
                                         << std::optional(u"Dev servers still running: 3"_qs);
        QTest::newRow("twice") << u"{count} and {count}"_qs << three << std::optional(u"3 and 3"_qs);
        QTest::newRow("no braces, no values") << u"Plain"_qs << QMap<QString, QString>() << std::optional(u"Plain"_qs);
        // A placeholder without a value gives no text at all, rather than one with the braces left
        // in.
        QTest::newRow("no values") << u"Left {count}"_qs << QMap<QString, QString>() << std::optional<QString>();
        // The name is all that stands between the braces, spaces included, so " count " is looked
        // up and not "count".
        QTest::newRow("spaces kept in the name")
            << u"{ count }"_qs << QMap<QString, QString>{{u" count "_qs, u"x"_qs}} << std::optional(u"x"_qs);
        QTest::newRow("spaces not trimmed") << u"{ count }"_qs << three << std::optional<QString>();
        QTest::newRow("unmatched open brace") << u"{count} then {"_qs << three << std::optional(u"3 then {"_qs);
        // Inserted values are not searched again; otherwise a value holding its own placeholder
        // would never come to an end.
        QTest::newRow("value with braces")
            << u"{count}!"_qs << QMap<QString, QString>{{u"count"_qs, u"{count}"_qs}} << std::optional(u"{count}!"_qs);
        QTest::newRow("empty name without value") << u"a{}b"_qs << three << std::optional<QString>();
        QTest::newRow("empty name with value")
            << u"a{}b"_qs << QMap<QString, QString>{{QString(), u"-"_qs}} << std::optional(u"a-b"_qs);
        QTest::newRow("lone closing brace") << u"a}b{count}"_qs << three << std::optional(u"a}b3"_qs);
        // The name runs from the first opening brace to the next closing one, so "a{b" is looked
        // up.
        QTest::newRow("brace inside name")
            << u"{a{b}"_qs << QMap<QString, QString>{{u"a{b"_qs, u"ok"_qs}} << std::optional(u"ok"_qs);
    }
    void hintTexts()
    {
        QFETCH(QString, text);
        // QFETCH is a macro and would split QMap<QString, QString> at its comma, hence the alias.
        QFETCH(Values, values);
        QFETCH(std::optional<QString>, filled);
        QCOMPARE(PelorHintText::fill(text, values), filled);
    }
};

TAVRIN_TEST(PelorProgressTest)
#include "PelorProgressTest.moc"
