/*
 * Checks how PelorLibrary reads its register and release logs and how it answers questions,
 * versions and screen places. The helpers turn short FeatureFacts into the JSON documents that the
 * constructor takes, so each check goes through the real decoding. Search is covered in layers:
 * words() splits and folds the text, scores() rates each feature in register order, and search()
 * drops weak hits, sorts and cuts to a limit. The expected scores follow from the texts in
 * diskExample, so changing a word there changes numbers in several slots.
 */
#include "PelorKit/PelorLibrary.h"
#include "PelorKit/PelorText.h"
#include "common/Json.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using Values = QMap<QString, QString>;

namespace {

// Filled by position in the tests, so the order of the fields matters: a new one belongs at the
// end, with a default. The defaults let an entry stop after benefit.
struct FeatureFacts {
    QString id;
    QString name;
    QStringList keywords;
    QStringList when;
    QString benefit;
    QJsonObject params = {};
    QString route = u"main"_qs;
    QString area = u"mac"_qs;
    QString since = u"1.0.0"_qs;
};

QJsonObject featureJson(const FeatureFacts& facts)
{
    QJsonObject location{{u"route"_qs, facts.route}, {u"path"_qs, facts.name}};
    // params and, below, when are left out if empty, so the reader also meets features that lack
    // these keys.
    if (!facts.params.isEmpty())
        location.insert(u"params"_qs, facts.params);
    QJsonObject feature{
        {u"id"_qs, facts.id},
        {u"name"_qs, facts.name},
        {u"area"_qs, facts.area},
        {u"benefit"_qs, facts.benefit},
        {u"keywords"_qs, QJsonArray::fromStringList(facts.keywords)},
        {u"location"_qs, location},
        {u"proof"_qs, QJsonObject{}},
        {u"claims"_qs, QJsonArray{}},
        {u"status"_qs, u"confirmed"_qs},
        {u"since"_qs, facts.since},
    };
    if (!facts.when.isEmpty())
        feature.insert(u"when"_qs, QJsonArray::fromStringList(facts.when));
    return feature;
}

// The version is the app's own, which decides isNew and shippedReleases. The area "empty" has no
// feature unless an entry names it, so areasAndIds can ask for an area without hits.
QByteArray registerJson(const std::vector<FeatureFacts>& entries, const QString& version = u"2.0.0"_qs)
{
    QJsonArray features;
    for (const FeatureFacts& facts : entries)
        features.append(featureJson(facts));
    const QJsonObject document{
        {u"schema_version"_qs, 0},
        {u"app"_qs,
         QJsonObject{{u"id"_qs, u"org.tavrin.Tavrin"_qs}, {u"name"_qs, u"Tavrin"_qs}, {u"version"_qs, version}}},
        {u"areas"_qs,
         QJsonArray{QJsonObject{{u"id"_qs, u"mac"_qs}, {u"name"_qs, u"This Mac"_qs}},
                    QJsonObject{{u"id"_qs, u"empty"_qs}, {u"name"_qs, u"Nothing"_qs}}}},
        {u"features"_qs, features},
    };
    return QJsonDocument(document).toJson();
}

QByteArray releaseJson(const QString& version)
{
    return QJsonDocument(
               QJsonObject{{u"version"_qs, version}, {u"date"_qs, u"2026-11-07"_qs}, {u"entries"_qs, QJsonArray{}}})
        .toJson();
}

// The three features of the worked example of the search.
std::vector<FeatureFacts> diskExample()
{
    return {
        {u"A"_qs,
         u"Disk Map"_qs,
         {u"disk full"_qs, u"storage"_qs},
         {u"Disk almost full"_qs},
         u"Your whole disk by area."_qs},
        {u"B"_qs,
         u"Recommended Cleanup"_qs,
         {u"cleanup"_qs, u"disk full"_qs},
         {u"Disk almost full"_qs},
         u"A ready package; why your disk keeps filling up."_qs},
        {u"C"_qs, u"Save and Pause"_qs, {u"limit full"_qs}, {}, u"Before a limit is full, sessions pause."_qs},
    };
}

QStringList ids(const std::vector<PelorLibrary::Feature>& features)
{
    QStringList out;
    for (const auto& feature : features)
        out << feature.id;
    return out;
}

std::vector<QByteArray> releases(const QStringList& versions)
{
    std::vector<QByteArray> out;
    for (const QString& version : versions)
        out.push_back(releaseJson(version));
    return out;
}

QStringList versionsOf(const std::vector<PelorRelease>& logs)
{
    QStringList out;
    for (const auto& log : logs)
        out << log.version;
    return out;
}

} // namespace

class PelorLibraryTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void workedExample()
    {
        const PelorLibrary library(registerJson(diskExample()), {});
        // Each question word earns 4 for the name, 4 for a keyword, 2 for a situation and 1 for
        // the benefit; a keyword equal to the whole question adds 12. For A, disk gives 4+4+2+1 =
        // 11 and full gives 4+2 = 6, so 17 + 12 = 29. B lacks disk in its name: 7 + 6 + 12 = 25. C
        // has full in a keyword and the benefit: 5.
        QCOMPARE(library.scores(u"disk full"_qs), (std::vector<int>{29, 25, 5}));
        // Half of the best score is 14.5, so C with 5 is dropped although the limit of 8 has room
        // for it.
        QCOMPARE(ids(library.search(u"disk full"_qs, 8)), (QStringList{u"A"_qs, u"B"_qs}));
        // A repeated word is rated each time, 2 x 11 = 22, and without the bonus, because no
        // keyword reads "disk disk".
        QCOMPARE(library.scores(u"disk disk"_qs).at(0), 22);
        QCOMPARE(ids(library.search(u"disk full"_qs, 1)), QStringList{u"A"_qs});
    }

    void questions_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("found");
        const QStringList ab{u"A"_qs, u"B"_qs};
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("three spaces") << u"   "_qs << QStringList();
        // One-letter words are ignored. Otherwise "a" would hit the benefit of B, which begins
        // with that very word.
        QTest::newRow("single letters") << u"a b"_qs << QStringList();
        QTest::newRow("question mark") << u"?"_qs << QStringList();
        QTest::newRow("upper case") << u"DISK FULL"_qs << ab;
        QTest::newRow("capitalised") << u"Disk full"_qs << ab;
        // "storage" begins with "st", yet two letters are too few for a prefix match; from three
        // letters on, as in the next row, the start of a word is enough.
        QTest::newRow("two letters hit whole words only") << u"st"_qs << QStringList();
        QTest::newRow("three letters hit a prefix") << u"stor"_qs << QStringList{u"A"_qs};
        // The match works in one direction: the question word may be shorter than the listed word,
        // not longer.
        QTest::newRow("list word never a prefix of the question") << u"storages"_qs << QStringList();
        // "up" is a whole word of B's benefit, "clean" begins its name and keyword.
        QTest::newRow("hyphen splits") << u"clean-up"_qs << QStringList{u"B"_qs};
        // C scores 10, A and B 6 each: at least half of the best, ordered by name.
        QTest::newRow("underscore splits") << u"limit_full"_qs << QStringList{u"C"_qs, u"A"_qs, u"B"_qs};
    }
    void questions()
    {
        QFETCH(QString, question);
        QFETCH(QStringList, found);
        const PelorLibrary library(registerJson(diskExample()), {});
        QCOMPARE(ids(library.search(question, 8)), found);
    }

    void bonusNeedsTheWholeQuestion()
    {
        const PelorLibrary library(registerJson(diskExample()), {});
        // The bonus compares the question as typed, apart from case. A leading space or a question
        // mark costs the 12 points, 29 - 12 = 17, while the word scores stay the same.
        QCOMPARE(library.scores(u" disk full"_qs).at(0), 17);
        QCOMPARE(library.scores(u"disk full?"_qs).at(0), 17);
        QCOMPARE(library.scores(u"Disk Full"_qs).at(0), 29);
    }

    void limitZeroFindsNothing()
    {
        const PelorLibrary library(registerJson(diskExample()), {});
        // A limit of 0 means no results, not an unlimited search.
        QVERIFY(library.search(u"disk full"_qs, 0).empty());
    }

    void foldingFindsAcrossCaseAccentsAndSharpS()
    {
        const PelorLibrary library(registerJson({
                                       {u"street"_qs, u"Roads"_qs, {u"strasse"_qs}, {}, u"Maps of roads."_qs},
                                       {u"cafe"_qs, u"Cafe"_qs, {u"coffee"_qs}, {}, u"Where to sit."_qs},
                                   }),
                                   {});
        QCOMPARE(ids(library.search(u"Straße"_qs, 8)), QStringList{u"street"_qs});
        // Folding applies to the whole-question comparison too: 4 for the keyword plus 12 for the
        // bonus.
        QCOMPARE(library.scores(u"STRASSE"_qs).at(0), 16);
        QCOMPARE(ids(library.search(u"café"_qs, 8)), QStringList{u"cafe"_qs});
        // Here the accent is a separate combining character after the E, while the question above
        // has a single é. Both have to fold to "cafe".
        QCOMPARE(ids(library.search(u"CAFE\u0301"_qs, 8)), QStringList{u"cafe"_qs});
    }

    void words_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("hyphen") << u"hand-over"_qs << QStringList{u"hand"_qs, u"over"_qs};
        QTest::newRow("underscore") << u"node_modules"_qs << QStringList{u"node"_qs, u"modules"_qs};
        // The typographic apostrophe splits the word and leaves a single "t". words() keeps such
        // one-letter pieces; ignoring them is up to the search.
        QTest::newRow("apostrophe") << u"don’t"_qs << QStringList{u"don"_qs, u"t"_qs};
        QTest::newRow("accents and case") << u"Émile Über"_qs << QStringList{u"emile"_qs, u"uber"_qs};
        QTest::newRow("sharp s") << u"Straße"_qs << QStringList{u"strasse"_qs};
        // Number characters count as part of a word even if they are not plain digits, so ⅔
        // survives as a word of its own.
        QTest::newRow("numbers stay") << u"5xx errors, ⅔ done"_qs
                                      << QStringList{u"5xx"_qs, u"errors"_qs, u"⅔"_qs, u"done"_qs};
        // Duplicates have to stay, because scores() rates a repeated question word twice.
        QTest::newRow("duplicates kept") << u"disk, disk"_qs << QStringList{u"disk"_qs, u"disk"_qs};
        QTest::newRow("symbols and emoji split")
            << u"Capture (⌘⇧M) 🚀go"_qs << QStringList{u"capture"_qs, u"m"_qs, u"go"_qs};
        QTest::newRow("nothing") << u" … "_qs << QStringList();
    }
    void words()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(PelorLibrary::words(text), words);
    }

    void equalScoresOrderByScalarValues()
    {
        // All four features match by the same keyword and so score the same, which leaves the
        // order to the names.
        const PelorLibrary library(registerJson({
                                       {u"rights"_qs, u"agent rights"_qs, {u"security"_qs}, {}, u"Rules."_qs},
                                       {u"auto"_qs, u"Autostart"_qs, {u"security"_qs}, {}, u"Starts."_qs},
                                       {u"zed"_qs, u"Zed"_qs, {u"security"_qs}, {}, u"Last letter."_qs},
                                       {u"twin"_qs, u"Autostart"_qs, {u"security"_qs}, {}, u"Same name."_qs},
                                   }),
                                   {});
        // Capitals sort before small letters, so "agent rights" comes last, after "Zed". The two
        // features named Autostart come out in the order they have in the register.
        QCOMPARE(ids(library.search(u"security"_qs, 8)),
                 (QStringList{u"auto"_qs, u"twin"_qs, u"zed"_qs, u"rights"_qs}));
        QVERIFY(PelorText::nameLess(u"Zebra"_qs, u"apple"_qs));
        QVERIFY(PelorText::nameLess(u"e\u0301a"_qs, u"\u00E9b"_qs));
    }

    void halfOfTheBestStays()
    {
        // Both keyword matches earn the whole-question bonus (20 with the name, 16 without); the
        // third matches only a situation and the benefit (3) and falls below half of 20.
        const PelorLibrary library(registerJson({
                                       {u"best"_qs, u"Other"_qs, {u"quota"_qs}, {}, u"None."_qs},
                                       {u"half"_qs, u"Quota"_qs, {u"quota"_qs, u"x"_qs}, {}, u"None."_qs},
                                       {u"less"_qs, u"Plain"_qs, {u"y"_qs}, {u"quota soon"_qs}, u"Quota."_qs},
                                   }),
                                   {});
        QCOMPARE(library.scores(u"quota"_qs), (std::vector<int>{16, 20, 3}));
        // The higher score comes first, although "best" stands ahead of "half" in the register and
        // its name sorts earlier.
        QCOMPARE(ids(library.search(u"quota"_qs, 8)), (QStringList{u"half"_qs, u"best"_qs}));
    }

    void releasesNewestFirstAndShipped_data()
    {
        QTest::addColumn<QString>("appVersion");
        QTest::addColumn<QStringList>("shipped");
        QTest::newRow("1.4.0") << u"1.4.0"_qs << QStringList{u"1.4.0"_qs, u"1.3.0"_qs};
        // Versions are compared by their numbers here, so app version "2.0" already includes
        // release "2.0.0". With "1.0" each log is newer than the app and nothing has shipped.
        QTest::newRow("2.0") << u"2.0"_qs << QStringList{u"2.0.0"_qs, u"1.4.0"_qs, u"1.3.0"_qs};
        QTest::newRow("1.0") << u"1.0"_qs << QStringList();
    }
    void releasesNewestFirstAndShipped()
    {
        QFETCH(QString, appVersion);
        QFETCH(QStringList, shipped);
        const PelorLibrary library(registerJson(diskExample(), appVersion),
                                   releases({u"1.3.0"_qs, u"2.0.0"_qs, u"1.4.0"_qs}));
        // The logs are handed in unsorted. releases() keeps those newer than the app, so it gives
        // the same list for each row; shippedReleases() is the filtered one.
        QCOMPARE(versionsOf(library.releases()), (QStringList{u"2.0.0"_qs, u"1.4.0"_qs, u"1.3.0"_qs}));
        QCOMPARE(versionsOf(library.shippedReleases()), shipped);
    }

    void unreadableDocumentsFailTheWhole()
    {
        const PelorLibrary empty(registerJson(diskExample()), {});
        QVERIFY(empty.releases().empty());
        QVERIFY(empty.shippedReleases().empty());
        std::vector<QByteArray> logs = releases({u"1.3.0"_qs, u"1.3.1"_qs, u"1.4.0"_qs});
        // The broken log has no entries and sits between readable ones. It is not skipped: the
        // constructor throws, and no library with the remaining logs comes into being.
        logs.insert(logs.begin() + 1, QByteArray("{\"version\": \"1.3.1\", \"date\": \"x\"}"));
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, PelorLibrary(registerJson(diskExample()), logs));
        // Valid JSON of the wrong shape and text that is not JSON at all end in the same exception
        // type, so a caller needs a single handler.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, PelorLibrary(QByteArray("[]"), {}));
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, PelorLibrary(QByteArray("{not json"), {}));
    }

    void newIsTheExactVersionText()
    {
        std::vector<FeatureFacts> features = diskExample();
        // Unlike the release comparison, isNew wants identical text: "2.0" is not new in app
        // version "2.0.0", while "2.0.0" is.
        features[0].since = u"2.0"_qs;
        features[1].since = u"2.0.0"_qs;
        const PelorLibrary library(registerJson(features), {});
        QVERIFY(!library.isNew(library.features().at(0)));
        QVERIFY(library.isNew(library.features().at(1)));
    }

    void areasAndIds()
    {
        const PelorLibrary library(registerJson(diskExample()), {});
        QCOMPARE(ids(library.features(u"mac"_qs)), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
        // An area without features gives an empty list and not an error. An unknown id, below,
        // gives an empty result that has to be tested before use.
        QVERIFY(library.features(u"empty"_qs).empty());
        QCOMPARE(library.feature(u"B"_qs)->name, u"Recommended Cleanup"_qs);
        QVERIFY(!library.feature(u"missing"_qs));
    }

    void places_data()
    {
        QTest::addColumn<QString>("route");
        // Values and the local alias Params name the same QMap type, so this column and the QFETCH
        // in places() agree. An alias is needed there because the comma in QMap<QString, QString>
        // would split the macro's argument.
        QTest::addColumn<Values>("params");
        QTest::addColumn<QStringList>("found");
        using Params = QMap<QString, QString>;
        QTest::newRow("list alone") << u"main"_qs << Params{{u"list"_qs, u"mac"_qs}} << QStringList{u"map"_qs};
        // map, limits and pause all fit this place, map with one matching parameter and the others
        // with two. Only those with the most matches are returned, and a tie returns both.
        QTest::newRow("most specific wins")
            << u"main"_qs << Params{{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"claude:limits"_qs}}
            << QStringList{u"limits"_qs, u"pause"_qs};
        // A feature fits when each of its own params has the same value in the place. limits and
        // pause ask for another select and drop out, while map asks just for the list; the extra
        // select does no harm.
        QTest::newRow("other selection falls back to the list")
            << u"main"_qs << Params{{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"mac:cpu"_qs}} << QStringList{u"map"_qs};
        QTest::newRow("section") << u"settings"_qs << Params{{u"section"_qs, u"Allgemein"_qs}}
                                 << QStringList{u"general"_qs};
        QTest::newRow("route compared exactly")
            << u"Settings"_qs << Params{{u"section"_qs, u"Allgemein"_qs}} << QStringList();
        // "nowhere" is on route main without params, yet it is not found: a feature that names no
        // params is not tied to any place.
        QTest::newRow("no params") << u"main"_qs << Params{} << QStringList();
        QTest::newRow("unknown list") << u"main"_qs << Params{{u"list"_qs, u"nowhere"_qs}} << QStringList();
    }
    void places()
    {
        QFETCH(QString, route);
        using Params = QMap<QString, QString>;
        QFETCH(Params, params);
        QFETCH(QStringList, found);
        // The entry "nowhere" is the counterexample for the last two rows: neither its route nor
        // its id makes it a hit.
        const PelorLibrary library(
            registerJson({
                {u"map"_qs, u"Disk Map"_qs, {}, {}, u"b"_qs, QJsonObject{{u"list"_qs, u"mac"_qs}}},
                {u"limits"_qs,
                 u"Limits"_qs,
                 {},
                 {},
                 u"b"_qs,
                 QJsonObject{{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"claude:limits"_qs}}},
                {u"nowhere"_qs, u"Unplaced"_qs, {}, {}, u"b"_qs},
                {u"pause"_qs,
                 u"Save and Pause"_qs,
                 {},
                 {},
                 u"b"_qs,
                 QJsonObject{{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"claude:limits"_qs}}},
                {u"general"_qs,
                 u"Shortcut"_qs,
                 {},
                 {},
                 u"b"_qs,
                 QJsonObject{{u"section"_qs, u"Allgemein"_qs}},
                 u"settings"_qs},
            }),
            {});
        QCOMPARE(ids(library.features(route, params)), found);
    }
};

TAVRIN_TEST(PelorLibraryTest)
#include "PelorLibraryTest.moc"
