/*
 * Checks how answers to pairwise comparisons turn into ratings, agreement figures, prompt text and
 * the next pairs to ask, and how they are kept on disk. The calculations get their input in memory
 * with fixed times and seeds, so exact results can be written down. The file cases put JSON into a
 * temporary directory or at the default path, then load it or save over it. Expected values are
 * spelled out instead of being computed with the code under test, so a change to the rating
 * formula, the order of random draws or the file layout makes a test fail.
 */
#include "Tavrin/Analyses/TasteCalibration.h"
#include "common/Json.h"
#include "common/Locations.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

using Comparison = TasteCalibration::Comparison;
using Ratings = QMap<QString, double>;

// Whole seconds in UTC let a comparison equal itself after a trip through the file, where the time
// is text such as 2025-01-31T12:00:05Z. The second must stay within 0 to 59 for QTime to be valid.
QDateTime at(int second)
{
    return QDateTime(QDate(2025, 1, 31), QTime(12, 0, second), QTimeZone::utc());
}

// The winner always takes side a, so win("a", "b", 1) is {"a", "b", "a", 12:00:01}. Rows in which
// b or some other key wins have to write the Comparison out.
Comparison win(const QString& winner, const QString& loser, int second = 0)
{
    return {winner, loser, winner, at(second)};
}

} // namespace

// Qt Test runs a slot once for each row of its _data namesake, and QFETCH must use the exact type
// given to addColumn. A failing QCOMPARE or QVERIFY returns from the slot at once, so cleanup must
// not come after one.
class TasteCalibrationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What the evaluation prompts append: read from the file, absent whenever it cannot be.
    void storedAnchors_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no file
        QTest::addColumn<std::optional<QString>>("anchors");
        const QByteArray comparisons =
            R"("comparisons": [{"a": "x", "b": "y", "winner": "x", "at": "2025-03-01T10:00:00Z"}])";
        QTest::newRow("anchors") << "{" + comparisons + R"(, "anchors": "Top: x"})" << std::optional<QString>("Top: x");
        QTest::newRow("no anchors") << "{" + comparisons + "}" << std::optional<QString>();
        // Anchors are only returned from a file that is usable as a whole: without the comparisons
        // list, perfectly readable anchors count as absent.
        QTest::newRow("anchors without comparisons")
            << QByteArray(R"({"anchors": "Top: x"})") << std::optional<QString>();
        // Empty text is still a value and differs from having no anchors.
        QTest::newRow("empty anchors") << "{" + comparisons + R"(, "anchors": ""})" << std::optional<QString>("");
        QTest::newRow("blank lines kept")
            << "{" + comparisons + R"(, "anchors": "\n\nTop\n\n"})" << std::optional<QString>("\n\nTop\n\n");
        QTest::newRow("anchors not text") << "{" + comparisons + R"(, "anchors": 3})" << std::optional<QString>();
        QTest::newRow("not JSON") << QByteArray("{") << std::optional<QString>();
        QTest::newRow("no file") << QByteArray() << std::optional<QString>();
    }
    void storedAnchors()
    {
        QFETCH(QByteArray, file);
        QFETCH(std::optional<QString>, anchors);
        const QString path = TasteCalibration::defaultPath();
        // The rows share one path. Without the removal, "no file" would read what the row before
        // it left there.
        QFile::remove(path);
        if (!file.isEmpty())
            test::writeFile(path, file);
        QCOMPARE(TasteCalibration::storedAnchors(path), anchors);
    }

    void elo_data()
    {
        QTest::addColumn<std::vector<Comparison>>("comparisons");
        QTest::addColumn<Ratings>("ratings");
        // Both start at 1500, so a is expected to win with 0.5 and the step is 32 * (1 - 0.5) =
        // 16. What one side gains the other loses.
        QTest::newRow("a beats b") << std::vector<Comparison>{win("a", "b")} << Ratings{{"a", 1516.0}, {"b", 1484.0}};
        // The second win is worth less because a is now 32 points ahead: its expectation is 1 / (1
        // + 10^(-32/400)), about 0.5459, and 32 * 0.4541 adds about 14.53. The swapped sides make
        // no difference.
        QTest::newRow("a beats b twice, shown the other way round")
            << std::vector<Comparison>{win("a", "b"), {"b", "a", "a", at(1)}}
            << Ratings{{"a", 1530.5304984710244}, {"b", 1469.4695015289756}};
        QTest::newRow("b wins") << std::vector<Comparison>{{"a", "b", "b", at(0)}}
                                << Ratings{{"a", 1484.0}, {"b", 1516.0}};
        // The winner is only matched against a. The stray key "x" gets no rating of its own.
        QTest::newRow("any other winner counts for b")
            << std::vector<Comparison>{{"a", "b", "x", at(0)}} << Ratings{{"a", 1484.0}, {"b", 1516.0}};
        // Each answer uses the ratings left by the one before. After a beats b, c beats b (1500
        // against 1484) for about 15.26 points, then a beats c (1516 against about 1515.26) for
        // about 15.97.
        QTest::newRow("three in a ring") << std::vector<Comparison>{win("a", "b"), win("c", "b", 1), win("a", "c", 2)}
                                         << Ratings{{"a", 1531.9660918698307},
                                                    {"b", 1468.736306793522},
                                                    {"c", 1499.2976013366472}};
        QTest::newRow("no answers") << std::vector<Comparison>{} << Ratings{};
    }
    void elo()
    {
        QFETCH(std::vector<Comparison>, comparisons);
        QFETCH(Ratings, ratings);
        TasteCalibration t;
        t.comparisons = comparisons;
        const auto r = t.ratings();
        // QMap returns its keys sorted, so the two lists can be compared directly. Checking them
        // first also means value() below cannot quietly yield 0 for a missing key.
        QCOMPARE(r.keys(), ratings.keys()); // a key in no comparison has no rating
        for (auto it = ratings.cbegin(); it != ratings.cend(); ++it)
            QVERIFY2(qAbs(r.value(it.key()) - it.value()) < 1e-9, qPrintable(it.key()));
    }

    void agreement_data()
    {
        QTest::addColumn<int>("scoreA");
        QTest::addColumn<int>("scoreB");
        QTest::addColumn<int>("minGap");
        QTest::addColumn<int>("compared");
        QTest::addColumn<int>("agreed");
        // A gap of 5 is under the minimum of 7, so the pair is left out of both counts instead of
        // counting as a disagreement.
        QTest::newRow("gap too small") << 70 << 65 << 7 << 0 << 0;
        QTest::newRow("ai favours winner") << 70 << 60 << 7 << 1 << 1;
        QTest::newRow("ai favours loser") << 60 << 70 << 7 << 1 << 0;
        // A gap equal to the minimum is compared. On a tie the scores count as favouring b, and
        // since the founder chose a this is a disagreement.
        QTest::newRow("equal favours b") << 50 << 50 << 0 << 1 << 0;
    }
    void agreement()
    {
        QFETCH(int, scoreA);
        QFETCH(int, scoreB);
        QFETCH(int, minGap);
        QFETCH(int, compared);
        QFETCH(int, agreed);
        TasteCalibration t;
        // The second comparison has a side without a score and must be skipped, which is why
        // compared never exceeds 1 in the rows.
        t.comparisons = {win("a", "b"), win("a", "unscored")};
        const auto result = t.agreement({{"a", scoreA}, {"b", scoreB}}, minGap);
        QCOMPARE(result.compared, compared);
        QCOMPARE(result.agreed, agreed);
        QCOMPARE(int(result.disagreements.size()), compared - agreed);
        if (compared > agreed)
            QCOMPARE(result.disagreements[0], (TasteCalibration::Disagreement{"a", "b"}));
    }

    void percent_data()
    {
        QTest::addColumn<int>("agreed");
        QTest::addColumn<int>("compared");
        QTest::addColumn<int>("percent");
        QTest::newRow("two of three") << 2 << 3 << 67;
        QTest::newRow("one of two") << 1 << 2 << 50;
        // 12.5 rounds up to 13.
        QTest::newRow("one of eight") << 1 << 8 << 13;
        // With nothing compared there is no percentage at all; -1 is only this test's mark for the
        // empty optional.
        QTest::newRow("none judged") << 0 << 0 << -1;
    }
    void percent()
    {
        QFETCH(int, agreed);
        QFETCH(int, compared);
        QFETCH(int, percent);
        TasteCalibration::Agreement a;
        a.agreed = agreed;
        a.compared = compared;
        QCOMPARE(a.percent().value_or(-1), percent);
    }

    void anchorsThresholds_data()
    {
        QTest::addColumn<int>("answers");
        QTest::addColumn<int>("rated");
        QTest::addColumn<int>("described");
        QTest::addColumn<bool>("rendered");
        QTest::newRow("14 answers, 20 rated") << 14 << 20 << 20 << false;
        // Six is the least number of rated projects that gives a text, and 15 the least number of
        // answers when 15 is passed as the minimum.
        QTest::newRow("15 answers, 6 rated") << 15 << 6 << 6 << true;
        QTest::newRow("15 answers, 5 rated") << 15 << 5 << 5 << false;
        QTest::newRow("6 rated, 5 described") << 15 << 6 << 5 << false;
    }
    void anchorsThresholds()
    {
        QFETCH(int, answers);
        QFETCH(int, rated);
        QFETCH(int, described);
        QFETCH(bool, rendered);
        QMap<QString, double> ratings;
        QHash<QString, TasteCalibration::About> about;
        // The first projects get a description and the rest only a rating. With 6 rated and 5
        // described, /p5 has no text to show, and the five that remain are too few.
        for (int i = 0; i < rated; ++i) {
            ratings.insert(QStringLiteral("/p%1").arg(i), 1500 + i);
            if (i < described)
                about.insert(QStringLiteral("/p%1").arg(i),
                             {QStringLiteral("P%1").arg(i), QStringLiteral("line %1").arg(i)});
        }
        QCOMPARE(TasteCalibration::renderAnchors(ratings, about, 15, answers).has_value(), rendered);
    }

    void anchorsText()
    {
        QMap<QString, double> ratings;
        QHash<QString, TasteCalibration::About> about;
        // Ratings rise from 1400 for P0 to 1460 for P6. The three best and three worst are listed,
        // both from higher to lower, so P3 in the middle must not appear.
        for (int i = 0; i < 7; ++i) {
            ratings.insert(QStringLiteral("/p%1").arg(i), 1400 + 10 * i);
            about.insert(QStringLiteral("/p%1").arg(i), {QStringLiteral("P%1").arg(i), QStringLiteral("d%1").arg(i)});
        }
        // Longer than the limit: 170 characters are cut to 160, with no ellipsis added.
        about["/p6"].line = QString(170, QChar(u'x'));
        const QString expected =
            "The founder's scale (from his own pairwise comparisons — this is how HE weighs ideas):\n"
            "At the very top for him:\n"
            "- P6: "
            + QString(160, QChar(u'x'))
            + "\n- P5: d5\n- P4: d4\n"
              "At the very bottom for him:\n"
              "- P2: d2\n- P1: d1\n- P0: d0\n"
              "Align your scale with this taste: whatever resembles his top projects tends to deserve high scores.";
        QCOMPARE(TasteCalibration::renderAnchors(ratings, about, 15, 15).value_or(QString()), expected);
    }

    void nextPairsExhaustsWithTwoCandidates()
    {
        // The only possible pair was answered as b against a, which also rules out a against b.
        // The call has to end with an empty result instead of drawing forever.
        const auto pairs = TasteCalibration::nextPairs({"a", "b"}, {win("b", "a")}, 3, 42);
        QVERIFY(pairs.empty());
        QVERIFY(TasteCalibration::nextPairs({"a"}, {}, 3, 42).empty());
        QVERIFY(TasteCalibration::nextPairs({"a", "b"}, {}, 0, 42).empty());
    }

    void nextPairsNeverRepeatsAndIsDeterministic()
    {
        QStringList candidates;
        for (int i = 0; i < 20; ++i)
            candidates << QStringLiteral("/p%1").arg(i, 2, 10, QChar(u'0'));
        const std::vector<Comparison> done{win("/p00", "/p01"), win("/p02", "/p03", 1)};
        const auto pairs = TasteCalibration::nextPairs(candidates, done, 15, 42);
        QCOMPARE(int(pairs.size()), 15);
        // The answered pairs are entered in advance, so the loop catches both a repeat of an
        // earlier answer and a repeat within the round.
        QSet<QString> seen{"/p00|/p01", "/p02|/p03"};
        for (const auto& [first, second] : pairs) {
            QVERIFY(first != second);
            // The smaller key goes first, so a pair has the same name whichever side is shown
            // first.
            const QString key = first < second ? first + "|" + second : second + "|" + first;
            QVERIFY2(!seen.contains(key), qPrintable(key));
            seen.insert(key);
        }
        QCOMPARE(TasteCalibration::nextPairs(candidates, done, 15, 42), pairs);
        // The number of answers is added to the seed, so one more answer starts the generator at
        // 45 instead of 44 and gives a different round.
        std::vector<Comparison> more = done;
        more.push_back(win("/p04", "/p05", 2));
        QVERIFY(TasteCalibration::nextPairs(candidates, more, 15, 42) != pairs);
    }

    // The pairs of a round as the calibration page asks for them (seed 42).
    void nextPairsWithSeed42_data()
    {
        using Pairs = std::vector<std::pair<QString, QString>>;
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<std::vector<Comparison>>("done");
        QTest::addColumn<int>("count");
        QTest::addColumn<Pairs>("pairs");
        // The loop puts /p00 to /p11 into twelve and only /p12 to /p14 into fifteen; the full list
        // is joined afterwards.
        QStringList twelve, fifteen;
        for (int i = 0; i < 15; ++i)
            (i < 12 ? twelve : fifteen) << QStringLiteral("/p%1").arg(i, 2, 10, QChar(u'0'));
        fifteen = twelve + fifteen;
        const std::vector<Comparison> twoDone{win("/p00", "/p01"), win("/p02", "/p03", 1)};
        // Five candidates allow 5 * 4 / 2 = 10 pairs, so a request for 15 returns 10.
        QTest::newRow("five candidates run out after ten pairs")
            << QStringList{"e", "d", "c", "b", "a"} << std::vector<Comparison>{} << 15
            << Pairs{{"b", "d"}, {"e", "a"}, {"b", "c"}, {"c", "a"}, {"d", "e"},
                     {"a", "d"}, {"b", "e"}, {"a", "b"}, {"e", "c"}, {"d", "c"}};
        QTest::newRow("one answer moves the start")
            << QStringList{"e", "d", "c", "b", "a"} << std::vector<Comparison>{win("a", "b")} << 3
            << Pairs{{"c", "b"}, {"c", "d"}, {"b", "d"}};
        QTest::newRow("twelve candidates, two answers")
            << twelve << twoDone << 15
            << Pairs{{"/p07", "/p06"}, {"/p05", "/p10"}, {"/p09", "/p11"}, {"/p04", "/p06"}, {"/p02", "/p08"},
                     {"/p03", "/p08"}, {"/p05", "/p03"}, {"/p04", "/p03"}, {"/p07", "/p11"}, {"/p10", "/p00"},
                     {"/p09", "/p01"}, {"/p04", "/p10"}, {"/p05", "/p08"}, {"/p02", "/p00"}, {"/p01", "/p03"}};
        // A smaller count gives the beginning of the longer round above: the same first four
        // pairs.
        QTest::newRow("fewer wanted") << twelve << twoDone << 4
                                      << Pairs{{"/p07", "/p06"}, {"/p05", "/p10"}, {"/p09", "/p11"}, {"/p04", "/p06"}};
        // The pool is chosen anew after each pair. /p05 can come first in the second pair because
        // /p03 and /p01 have been shown by then and drop behind it.
        QTest::newRow("fifteen candidates draw from a pool of five")
            << fifteen << std::vector<Comparison>{} << 6 << Pairs{{"/p03", "/p01"}, {"/p05", "/p09"}, {"/p00", "/p12"},
                                                                  {"/p02", "/p08"}, {"/p04", "/p14"}, {"/p10", "/p01"}};
        QTest::newRow("two candidates already compared")
            << QStringList{"a", "b"} << std::vector<Comparison>{win("b", "a")} << 15 << Pairs{};
    }
    void nextPairsWithSeed42()
    {
        QFETCH(QStringList, candidates);
        QFETCH(std::vector<Comparison>, done);
        QFETCH(int, count);
        QTEST(TasteCalibration::nextPairs(candidates, done, count, 42), "pairs");
    }

    void nextPairsFollowsTheGenerator()
    {
        // Five candidates give a pool of 4 (the least shown, by key); the state starts at the seed
        // plus no answers, and every attempt draws the pool index, then the candidate index.
        auto mix = [](quint64& state) {
            // These are the steps of SplitMix64. The arithmetic has to stay unsigned 64-bit, since
            // it relies on wrapping around.
            state += 0x9E3779B97F4A7C15ULL;
            quint64 z = state;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            return z ^ (z >> 31);
        };
        quint64 state = 7;
        const QStringList candidates{"e", "d", "c", "b", "a"};
        const QStringList pool{"a", "b", "c", "d"};
        QString first, second;
        // A draw of the same key twice is thrown away, but the state has moved on, so the next
        // attempt gets new numbers. The pool is sorted by key while the second index counts in the
        // order the candidates were passed.
        do {
            first = pool.at(qsizetype(mix(state) % 4));
            second = candidates.at(qsizetype(mix(state) % 5));
        } while (first == second);
        const auto pairs = TasteCalibration::nextPairs(candidates, {}, 1, 7);
        QCOMPARE(int(pairs.size()), 1);
        QCOMPARE(pairs[0], std::make_pair(first, second));
    }

    void fileRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("taste.json");
        TasteCalibration t;
        t.comparisons = {win("/a/x", "/a/y", 5)};
        QVERIFY(t.save(path));
        const QByteArray bytes = test::readFile(path);
        QVERIFY(bytes.contains("\n  \"comparisons\": [\n"));
        QVERIFY(bytes.contains("\"at\": \"2025-01-31T12:00:05Z\""));
        QVERIFY(!bytes.contains("anchors"));
        // The exact bytes matter: keys in alphabetical order, two spaces of indentation, plain
        // slashes and a final newline. Unset anchors leave no key behind, not even a null.
        QCOMPARE(bytes,
                 QByteArray("{\n"
                            "  \"comparisons\": [\n"
                            "    {\n"
                            "      \"a\": \"/a/x\",\n"
                            "      \"at\": \"2025-01-31T12:00:05Z\",\n"
                            "      \"b\": \"/a/y\",\n"
                            "      \"winner\": \"/a/x\"\n"
                            "    }\n"
                            "  ]\n"
                            "}\n"));
        QCOMPARE(TasteCalibration::load(path), std::optional<TasteCalibration>(t));
        t.anchors = "A";
        QVERIFY(t.save(path));
        QCOMPARE(TasteCalibration::load(path)->anchors, std::optional<QString>("A"));
    }

    void unusableFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("loads");
        QTest::newRow("no comparisons") << QByteArray(R"({"anchors":"A"})") << false;
        QTest::newRow("no anchors") << QByteArray(R"({"comparisons":[]})") << true;
        QTest::newRow("escaped slashes") << QByteArray(
            R"({"comparisons":[{"a":"\/x","b":"\/y","winner":"\/x","at":"2025-01-31T12:00:00Z"}]})")
                                         << true;
        // One unreadable date makes the whole file unusable; the comparison is not just dropped.
        QTest::newRow("bad date") << QByteArray(R"({"comparisons":[{"a":"x","b":"y","winner":"x","at":"yesterday"}]})")
                                  << false;
        QTest::newRow("not JSON") << QByteArray("{") << false;
    }
    void unusableFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, loads);
        QTemporaryDir dir;
        const QString path = dir.filePath("taste.json");
        test::writeFile(path, content);
        QCOMPARE(TasteCalibration::load(path).has_value(), loads);
    }

    // A broken file used to be replaced silently, losing every earlier answer in it.
    void brokenFileIsKeptAsideBeforeSaving()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("taste.json");
        // Valid JSON, but the comparison lacks b, winner and at, so it does not load as a
        // calibration.
        test::writeFile(path, R"({"comparisons":[{"a":"x"}]})");
        TasteCalibration t;
        t.comparisons = {win("x", "y")};
        QVERIFY(t.save(path));
        const QStringList aside = QDir(dir.path()).entryList({"taste.json.unreadable-*"});
        QCOMPARE(aside.size(), 1);
        QCOMPARE(test::readFile(dir.filePath(aside.first())), QByteArray(R"({"comparisons":[{"a":"x"}]})"));
        // The file now in place is readable, so a second save replaces it without setting another
        // copy aside.
        QVERIFY(t.save(path));
        QCOMPARE(QDir(dir.path()).entryList({"taste.json.unreadable-*"}).size(), 1);
    }

    // Only the release build uses the user's calibration; any other keeps one of its own.
    void defaultPathFollowsTheBundle_data()
    {
        QTest::addColumn<std::optional<QString>>("bundle");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("release") << std::optional<QString>(locations::releaseBundleIdentifier()) << "taste.json";
        QTest::newRow("development") << std::optional<QString>(locations::releaseBundleIdentifier() + ".dev")
                                     << "taste-" + locations::releaseBundleIdentifier() + ".dev.json";
        QTest::newRow("unbundled") << std::optional<QString>() << "taste-unbundled.json";
    }
    void defaultPathFollowsTheBundle()
    {
        QFETCH(std::optional<QString>, bundle);
        QFETCH(QString, fileName);
        // The identifier is shared by the whole process. It is put back before the first check,
        // because a failing QCOMPARE would return and leave the wrong one to later tests.
        const auto before = locations::bundleIdentifier();
        locations::setBundleIdentifier(bundle);
        const QString path = TasteCalibration::defaultPath();
        locations::setBundleIdentifier(before);
        QCOMPARE(path, test::homeDir() + "/.local/share/Wibbelt/" + fileName);
        // The directory has to exist by the time the path is handed out, so that callers can write
        // there directly.
        QVERIFY(QFileInfo(path).dir().exists());
    }
};

// A Q_OBJECT class declared in a .cpp file needs its moc output included after the class, or it
// will not link.
TAVRIN_TEST(TasteCalibrationTest)
#include "TasteCalibrationTest.moc"
