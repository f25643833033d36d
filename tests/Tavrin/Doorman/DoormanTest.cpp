/*
 * Checks the doorman's rules as plain functions of their arguments: when a project is new, which
 * text describes it, how two projects score and which pairs are reported. No git, disk or clock is
 * involved; dates, documents, stems and similarities are passed in. The `_data` slots hold tables
 * whose rows feed the test of the same name. doc() and StatedMeasures build the input for scoring
 * and matching, so a failure there points at a rule and not at how likeness is measured.
 */
#include "Tavrin/Doorman/Doorman.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Stems and similarities come from the neighbours; here each test states them outright, keyed
// by name and by text, so that the doorman's own rules are what is checked.
struct StatedMeasures {
    // A name without an entry is its own stem.
    QHash<QString, QString> stems;
    QHash<QString, float> similarity; // keyed "textA|textB"

    Doorman::Measures measures() const
    {
        // Both functions carry copies of the maps, so the measures stay usable after this struct
        // is gone.
        return {[stems = stems](const QString& name) { return stems.value(name, name); },
                [similarity = similarity](const QString& a, const QString& b) {
                    // Tries both orders, so a test states a pair once: "ta|tb" also answers for
                    // "tb" and "ta". A pair that is not stated has similarity 0.
                    return similarity.value(a + u'|' + b, similarity.value(b + u'|' + a, 0.0F));
                }};
    }
};

// The id is fresh at each call, but the path follows from the name: two documents of one name
// share a path unless the test changes it. Without a text the name stands in for it.
Doorman::Doc doc(const QString& name, const QString& text = {})
{
    return {QUuid::createUuid(), name, QStringLiteral("/p/") + name, text.isEmpty() ? name : text};
}

QDateTime utcFromIso(const QString& iso)
{
    return QDateTime::fromString(iso, Qt::ISODate);
}

} // namespace

class DoormanTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The test's present is 2025-05-31T12:00:00Z, so 14 days back is 2025-05-17T12:00:00Z, which
    // is still new; one second earlier is not. A first commit of 16 May is 15 days old and settles
    // the matter, though the folder is one day old. With neither date known, a project is not new.
    void isNew_data()
    {
        QTest::addColumn<QString>("firstCommit");
        QTest::addColumn<QString>("folderCreated");
        QTest::addColumn<bool>("expected");
        QTest::newRow("no dates") << QString() << QString() << false;
        QTest::newRow("first commit wins over a fresh folder")
            << QStringLiteral("2025-05-16T12:00:00Z") << QStringLiteral("2025-05-30T12:00:00Z") << false;
        QTest::newRow("folder 14 days back to the second")
            << QString() << QStringLiteral("2025-05-17T12:00:00Z") << true;
        QTest::newRow("folder a second older") << QString() << QStringLiteral("2025-05-17T11:59:59Z") << false;
        QTest::newRow("first commit in the future") << QStringLiteral("2025-06-02T00:00:00Z") << QString() << true;
    }
    void isNew()
    {
        QFETCH(QString, firstCommit);
        QFETCH(QString, folderCreated);
        QFETCH(bool, expected);
        const auto date = [](const QString& iso) {
            return iso.isEmpty() ? std::nullopt : std::optional(utcFromIso(iso));
        };
        QCOMPARE(
            Doorman::isNew(date(firstCommit), date(folderCreated), utcFromIso(QStringLiteral("2025-05-31T12:00:00Z"))),
            expected);
    }

    void text_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("readme");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing at all") << QString() << QString() << QString() << QString();
        // "Syncs fast" is the seventh line of this readme and still gets in: the limit of six
        // counts the lines left after headings, images, badges, html and blank lines are dropped.
        // Kept lines are trimmed and joined by a space, the parts by ". ".
        QTest::newRow("headings, images, badges and html left out")
            << QStringLiteral("Notes")
            << QStringLiteral(
                   "# Notes\n![logo](l.png)\n[![ci](b.svg)](x)\n<p align=\"center\">\n\n  A notes app\t\nSyncs fast\n")
            << QStringLiteral("keeps notes") << QStringLiteral("Notes. A notes app Syncs fast. keeps notes");
        QTest::newRow("only the first six lines") << QStringLiteral("N") << QStringLiteral("1\n2\n3\n4\n5\n6\n7")
                                                  << QString() << QStringLiteral("N. 1 2 3 4 5 6");
        QTest::newRow("crlf lines") << QStringLiteral("N") << QStringLiteral("one\r\ntwo\r\n") << QString()
                                    << QStringLiteral("N. one two");
    }
    void text()
    {
        QFETCH(QString, name);
        QFETCH(QString, readme);
        QFETCH(QString, note);
        QFETCH(QString, expected);
        // A null string becomes nullopt, a part that does not exist; it must leave no stray ". "
        // in the result.
        const auto given = [](const QString& t) { return t.isNull() ? std::nullopt : std::optional(t); };
        QCOMPARE(Doorman::text(name, given(readme), given(note), std::nullopt), expected);
    }

    void readmeSnippetIsCutAt600Characters()
    {
        // Each "é" written as e and a combining accent is one character of two code units.
        const QString line = QString(700, u'e').replace(u'e', QStringLiteral("e\u0301"));
        // 1400 code units go in and 1200 come out, which is 600 characters. A cut at 600 code
        // units would keep just 300 of them. The empty name puts no separator in front.
        const QString result = Doorman::text(QString(), line, std::nullopt, QStringLiteral("V"));
        QCOMPARE(result, QString(600, u'e').replace(u'e', QStringLiteral("e\u0301")) + QStringLiteral(". V"));
    }

    // Rules are tried from the strongest down. Equal stems give 1.0, but three characters are too
    // few, so "app" falls to its description: 0.1 doubled is 0.2. A stem that begins the other
    // gives 0.9 if it has five characters: "notes" does, "note" does not and gets 0.25 doubled,
    // 0.5. A similarity of 0.6 would double to 1.2 and is held at 1.0.
    void score_data()
    {
        QTest::addColumn<QString>("stemA");
        QTest::addColumn<QString>("stemB");
        QTest::addColumn<float>("similarity");
        QTest::addColumn<double>("score");
        QTest::addColumn<QString>("reason");
        QTest::newRow("equal stems") << QStringLiteral("foobar") << QStringLiteral("foobar") << 0.0F << 1.0
                                     << QStringLiteral("same name");
        QTest::newRow("equal stems of three characters fall to the description")
            << QStringLiteral("app") << QStringLiteral("app") << 0.1F << 0.2 << QStringLiteral("similar description");
        QTest::newRow("one stem begins the other") << QStringLiteral("notes") << QStringLiteral("notessync") << 0.0F
                                                   << 0.9 << QStringLiteral("almost the same name");
        QTest::newRow("the shorter stem needs five characters")
            << QStringLiteral("note") << QStringLiteral("notes") << 0.25F << 0.5
            << QStringLiteral("similar description");
        QTest::newRow("similarity doubled, at most one") << QStringLiteral("alpha") << QStringLiteral("beta") << 0.6F
                                                         << 1.0 << QStringLiteral("similar description");
    }
    void score()
    {
        QFETCH(QString, stemA);
        QFETCH(QString, stemB);
        QFETCH(float, similarity);
        QFETCH(double, score);
        QFETCH(QString, reason);
        const Doorman::Doc a = doc(QStringLiteral("A"), QStringLiteral("ta"));
        const Doorman::Doc b = doc(QStringLiteral("B"), QStringLiteral("tb"));
        // Stems are looked up by name and similarity by text, so names and texts differ here to
        // keep the two apart.
        StatedMeasures stated{{{QStringLiteral("A"), stemA}, {QStringLiteral("B"), stemB}},
                              {{QStringLiteral("ta|tb"), similarity}}};
        const Doorman::Match match = Doorman::score(a, b, stated.measures());
        // A float such as 0.1F is not exactly 0.1, so the doubled value is compared with a
        // tolerance.
        QVERIFY(qAbs(match.score - std::min(score, 1.0)) < 1e-6);
        QCOMPARE(match.reason, reason);
        QCOMPARE(match.otherId, b.id);
    }

    // A score of 0.46 is reported and one of 0.4 is not, so the threshold lies between them. The
    // stems "Fresh" and "Old" have nothing in common, which leaves the description to decide.
    void matchThreshold_data()
    {
        QTest::addColumn<float>("similarity");
        QTest::addColumn<bool>("matched");
        QTest::newRow("0.25 reaches 0.5") << 0.25F << true;
        QTest::newRow("0.23 reaches 0.46") << 0.23F << true;
        QTest::newRow("0.2 gives 0.4") << 0.2F << false;
    }
    void matchThreshold()
    {
        QFETCH(float, similarity);
        QFETCH(bool, matched);
        const Doorman::Doc fresh = doc(QStringLiteral("Fresh"), QStringLiteral("tf"));
        const Doorman::Doc old = doc(QStringLiteral("Old"), QStringLiteral("to"));
        StatedMeasures stated{{}, {{QStringLiteral("tf|to"), similarity}}};
        // The new projects come first, then all projects with the new ones among them, then the
        // dismissed paths.
        const auto found = Doorman::matches({fresh}, {fresh, old}, {}, stated.measures());
        QCOMPARE(found.size(), matched ? 1U : 0U);
    }

    void neverMatchedWithItselfAndDismissedStaysQuiet()
    {
        // The same name twice: only ids tell the two apart.
        Doorman::Doc fresh = doc(QStringLiteral("Twin"));
        Doorman::Doc older = doc(QStringLiteral("Twin"));
        // Dismissal goes by path, and doc() gave both the same one. The equal stems of four
        // characters are long enough to match, as no similarity is stated.
        older.path = QStringLiteral("/elsewhere/Twin");
        const StatedMeasures stated;
        const auto found = Doorman::matches({fresh}, {fresh, older}, {}, stated.measures());
        QCOMPARE(found.size(), 1U);
        QCOMPARE(found.front().otherId, older.id);
        // Alone in the list, the project could be matched with nothing but itself.
        QCOMPARE(Doorman::matches({fresh}, {fresh}, {}, stated.measures()).size(), 0U);
        QCOMPARE(Doorman::matches({fresh}, {fresh, older}, {fresh.path}, stated.measures()).size(), 0U);
    }

    void mirrorPairsKeptOnceAndEqualScoresNameTheFirst()
    {
        const Doorman::Doc a = doc(QStringLiteral("Alpha Notes"), QStringLiteral("ta"));
        const Doorman::Doc b = doc(QStringLiteral("Beta Notes"), QStringLiteral("tb"));
        const Doorman::Doc c = doc(QStringLiteral("Gamma"), QStringLiteral("tc"));
        const Doorman::Doc d = doc(QStringLiteral("Delta"), QStringLiteral("td"));
        const Doorman::Doc e = doc(QStringLiteral("Epsilon"), QStringLiteral("te"));
        // Doubled, these give 0.6 for a and b, and 0.8 for c with d as well as with e.
        StatedMeasures stated{
            {}, {{QStringLiteral("ta|tb"), 0.3F}, {QStringLiteral("tc|td"), 0.4F}, {QStringLiteral("tc|te"), 0.4F}}};
        // d and e are not among the new projects, so they can be named by a match but start none.
        // b would name a in turn, the same pair seen from the other side.
        const auto found = Doorman::matches({a, b, c}, {d, a, e, b, c}, {}, stated.measures());
        QCOMPARE(found.size(), 2U);
        // Best first: c (0.8) names d, earlier in `all` than e with the same score.
        QCOMPARE(found.at(0).newId, c.id);
        QCOMPARE(found.at(0).otherId, d.id);
        QCOMPARE(found.at(0).reason, QStringLiteral("similar description"));
        // a and b resemble each other: only a -> b.
        QCOMPARE(found.at(1).newId, a.id);
        QCOMPARE(found.at(1).otherId, b.id);
        QCOMPARE(found.at(1).newPath, a.path);
    }
};

TAVRIN_TEST(DoormanTest)
#include "DoormanTest.moc"
