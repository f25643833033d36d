/*
 * Follows the themes of the brain map from the prompt to the graph's input. BrainThemePrompt lists
 * the projects that are not retired and asks for JSON, BrainTopics::parse turns the answer into
 * themes with project paths, save and load keep them in a file, and byPath turns them round into
 * the themes per path that BrainInput::gather takes. Names are matched against an offered list of
 * name and path pairs, so the tests depend on exact spellings. Files are written to temporary
 * folders only.
 */
#include "Tavrin/Brain/BrainTopics.h"
#include "Tavrin/Brain/BrainInput.h"
#include "Tavrin/Brain/BrainThemePrompt.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

using Topics = QMap<QString, QStringList>;

// The last two names differ only in letter case, so a lookup ignoring case finds two candidates
// and the order of this list decides: gamma comes first.
const BrainTopics::Offered offered{{u"Alpha"_qs, u"/w/alpha"_qs},
                                   {u"Beta"_qs, u"/w/beta"_qs},
                                   {u"gamma"_qs, u"/w/gamma"_qs},
                                   {u"GAMMA"_qs, u"/w/gamma-two"_qs}};

// A missing vision leaves the row without any report, while an empty one gives a report with empty
// text. The prompt must cope with both.
FolderCache row(const QString& name, std::optional<QString> vision, std::optional<QString> note, bool retired = false)
{
    FolderCache cached;
    cached.id = QUuid::createUuid();
    cached.displayName = name;
    cached.path = u"/w/"_qs + name;
    // The optional data has to hold a value before the report, note and retirement are written
    // through it.
    cached.data = WibbeltData{};
    if (vision) {
        ReEntryReport report;
        report.vision = vision;
        cached.data->report = report;
    }
    cached.data->scoring.aiNote = note;
    if (retired)
        cached.data->retired = true;
    return cached;
}

} // namespace

class BrainTopicsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty map stands for "no result at all": the test expects parse to return nothing when no
    // theme survives, not an object without themes.
    void parseKeepsThemesOfTwoKnownProjects_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<Topics>("topics"); // empty: nothing parsed
        QTest::newRow("trimmed name, entries in other case, paths sorted")
            << uR"({"themen":[{"name":"  AI agents ","projekte":["beta","alpha"]}]})"_qs
            << Topics{{u"AI agents"_qs, {u"/w/alpha"_qs, u"/w/beta"_qs}}};
        QTest::newRow("a theme with one known project is dropped")
            << uR"({"themen":[{"name":"Solo","projekte":["Alpha","Nobody"]},{"name":"Pair","projekte":["Alpha","Beta"]}]})"_qs
            << Topics{{u"Pair"_qs, {u"/w/alpha"_qs, u"/w/beta"_qs}}};
        QTest::newRow("every theme dropped") << uR"({"themen":[{"name":"Solo","projekte":["Alpha"]}]})"_qs << Topics{};
        // The theme's own name is trimmed, but project names are not: "Alpha " and "Bet" find
        // nothing, which leaves Beta alone and drops the theme.
        QTest::newRow("a trailing space or a near spelling matches nothing")
            << uR"({"themen":[{"name":"T","projekte":["Alpha ","Bet","Beta"]}]})"_qs << Topics{};
        // Two entries that lead to one path are one project, so the minimum of two is not met.
        QTest::newRow("the same project twice counts once")
            << uR"({"themen":[{"name":"T","projekte":["Alpha","alpha"]}]})"_qs << Topics{};
        QTest::newRow("names equal but for case go to the first project")
            << uR"({"themen":[{"name":"T","projekte":["Gamma","Alpha"]}]})"_qs
            << Topics{{u"T"_qs, {u"/w/alpha"_qs, u"/w/gamma"_qs}}};
        QTest::newRow("a blank name is dropped")
            << uR"({"themen":[{"name":"  ","projekte":["Alpha","Beta"]}]})"_qs << Topics{};
        // The lists are sorted one by one and then joined, so the paths are not sorted as a whole
        // and /w/beta appears twice.
        QTest::newRow("a name given twice keeps both lists in order")
            << uR"({"themen":[{"name":"T","projekte":["Beta","Gamma"]},{"name":"T","projekte":["Alpha","Beta"]}]})"_qs
            << Topics{{u"T"_qs, {u"/w/beta"_qs, u"/w/gamma"_qs, u"/w/alpha"_qs, u"/w/beta"_qs}}};
        QTest::newRow("wrapped in prose and a fence")
            << u"Here you go:\n```json\n{\"themen\":[{\"name\":\"X\",\"projekte\":[\"Alpha\",\"Beta\"]}]}\n```\nDone."_qs
            << Topics{{u"X"_qs, {u"/w/alpha"_qs, u"/w/beta"_qs}}};
        // A broken entry costs the whole answer, including the valid theme X, whereas an unknown
        // project name only costs its own theme.
        QTest::newRow("a missing key makes the answer unreadable")
            << uR"({"themen":[{"name":"X","projekte":["Alpha","Beta"]},{"name":"Y"}]})"_qs << Topics{};
        QTest::newRow("not JSON") << u"I could not decide."_qs << Topics{};
    }

    void parseKeepsThemesOfTwoKnownProjects()
    {
        QFETCH(QString, answer);
        QFETCH(Topics, topics);
        const QDateTime at = QDateTime::fromString(u"2026-03-01T10:00:00Z"_qs, Qt::ISODate);
        const std::optional<BrainTopics> parsed = BrainTopics::parse(answer, offered, at);
        QCOMPARE(parsed.has_value(), !topics.isEmpty());
        if (parsed) {
            QCOMPARE(parsed->topics, topics);
            QCOMPARE(parsed->computedAt, at);
        }
    }

    // /b belongs to both themes and gets them in the key order of the map, Health before Maps.
    void byPathInvertsTheThemes()
    {
        const BrainTopics topics{{}, {{u"Health"_qs, {u"/a"_qs, u"/b"_qs}}, {u"Maps"_qs, {u"/b"_qs, u"/c"_qs}}}};
        const Topics expected{
            {u"/a"_qs, {u"Health"_qs}}, {u"/b"_qs, {u"Health"_qs, u"Maps"_qs}}, {u"/c"_qs, {u"Maps"_qs}}};
        QCOMPARE(topics.byPath(), expected);
    }

    // The "support" folder does not exist beforehand, so save has to create it for the file to
    // open.
    void theFileIsWrittenSortedAndReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"support/brain-topics.json"_qs);
        const BrainTopics topics{QDateTime::fromString(u"2026-03-01T10:00:00.750Z"_qs, Qt::ISODateWithMs),
                                 {{u"Maps"_qs, {u"/b"_qs, u"/c"_qs}}, {u"Health"_qs, {u"/a"_qs, u"/b"_qs}}}};
        topics.save(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.contains("\"computedAt\": \"2026-03-01T10:00:00Z\"")); // UTC, whole seconds
        QVERIFY(bytes.indexOf("\"Health\"") < bytes.indexOf("\"Maps\"")); // keys sorted
        QVERIFY(bytes.contains("\n    \"topics\"")); // pretty-printed
        const std::optional<BrainTopics> read = BrainTopics::load(path);
        QVERIFY(read);
        QCOMPARE(read->topics, topics.topics);
        // The 750 ms are gone after the round trip, so a loaded time can differ from the one that
        // was saved.
        QCOMPARE(read->computedAt, QDateTime::fromString(u"2026-03-01T10:00:00Z"_qs, Qt::ISODate));
    }

    // Each row breaks one thing: the syntax, the required date, or the type of a path. One wrong
    // path is enough to reject the whole file.
    void anUnreadableFileHoldsNoThemes_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("{themes");
        QTest::newRow("no date") << QByteArray(R"({"topics":{"A":["/a","/b"]}})");
        QTest::newRow("a path that is no text")
            << QByteArray(R"({"computedAt":"2026-03-01T10:00:00Z","topics":{"A":[1]}})");
    }

    void anUnreadableFileHoldsNoThemes()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"brain-topics.json"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes out the buffered bytes, so load sees the full content.
        file.close();
        QVERIFY(!BrainTopics::load(path));
        QVERIFY(!BrainTopics::load(dir.filePath(u"missing.json"_qs)));
    }

    // A project line takes the vision, cut to 220 characters, then the note if the vision is
    // empty, then a dash. Alpha has both texts and shows only its vision.
    void thePromptOffersTheProjectsNotRetired()
    {
        const std::vector<FolderCache> rows{row(u"Alpha"_qs, QString(250, u'v'), u"note"_qs),
                                            row(u"Beta"_qs, u""_qs, u"Beta's note"_qs),
                                            row(u"Gone"_qs, u"old"_qs, {}, true), row(u"Bare"_qs, {}, {})};
        const std::vector<FolderCache> eligible = BrainThemePrompt::eligible(rows);
        QCOMPARE(eligible.size(), size_t(3));
        QCOMPARE(BrainThemePrompt::projectLine(eligible[0]), u"- Alpha: "_qs + QString(220, u'v'));
        QCOMPARE(BrainThemePrompt::projectLine(eligible[1]), u"- Beta: Beta's note"_qs);
        QCOMPARE(BrainThemePrompt::projectLine(eligible[2]), u"- Bare: —"_qs);
        const QString prompt = BrainThemePrompt::build(eligible);
        QVERIFY(prompt.startsWith(u"Here are ALL of a user’s projects"_qs));
        QVERIFY(prompt.contains(u"\n\nProjects:\n- Alpha: "_qs));
        QVERIFY(prompt.contains(u"- Beta: Beta's note\n- Bare: —\n\nReturn ONLY this JSON (no Markdown):\n"_qs));
        // The requested keys are the ones parse reads, so the two must change together.
        QVERIFY(prompt.endsWith(uR"({"themen":[{"name":"<theme>","projekte":["<exact name>","<exact name>"]}]})"_qs));
        QVERIFY(!prompt.contains(u"Gone"_qs));
    }

    // Unlike the prompt, the gathered input keeps retired projects and only marks them; the graph
    // leaves them out later. Themes are looked up by path, and an idea keeps the names of its
    // related projects even if one is retired.
    void theInputsCarryThemesIdeasAndRetirement()
    {
        std::vector<FolderCache> rows{row(u"Alpha"_qs, {}, {}), row(u"Gone"_qs, {}, {}, true)};
        Find open;
        open.id = QUuid(u"{0f8fad5b-d9cb-469f-a165-70867728950e}"_qs);
        open.rawValue = u"https://example.org/tool"_qs;
        open.related = {{u"Alpha"_qs, u"fits"_qs}, {u"Gone"_qs, u"too"_qs}};
        // The copy keeps the raw value, so the last check shows that a title is preferred when
        // both are there.
        Find titled = open;
        titled.id = QUuid::createUuid();
        titled.title = u"A titled idea"_qs;
        titled.related = {};
        const BrainInput input = BrainInput::gather(rows, {}, {{u"/w/Alpha"_qs, {u"Health"_qs}}}, {open, titled}, {},
                                                    QDateTime::currentDateTimeUtc());
        QCOMPARE(input.projects.size(), size_t(2));
        QCOMPARE(input.projects[0].topics, QStringList{u"Health"_qs});
        QVERIFY(input.projects[1].topics.isEmpty());
        QVERIFY(!input.projects[0].retired);
        QVERIFY(input.projects[1].retired);
        QCOMPARE(input.ideas.size(), size_t(2));
        // The idea id is the UUID in capitals without braces, although it was given in small
        // letters with them.
        QCOMPARE(input.ideas[0].id, u"0F8FAD5B-D9CB-469F-A165-70867728950E"_qs);
        QCOMPARE(input.ideas[0].title, u"https://example.org/tool"_qs);
        QCOMPARE(input.ideas[0].relatedProjects, (QStringList{u"Alpha"_qs, u"Gone"_qs}));
        QCOMPARE(input.ideas[1].title, u"A titled idea"_qs);
    }
};

TAVRIN_TEST(BrainTopicsTest)
#include "BrainTopicsTest.moc"
