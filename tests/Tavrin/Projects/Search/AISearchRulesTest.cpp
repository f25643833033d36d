/*
 * Pins down the pure functions an AI project search is built from, in the order they are used:
 * projects become prompt lines, the lines a list, the list a prompt, a model is picked, the reply
 * is parsed, its names are matched to cached folders, and a status line reports the count. No
 * store, provider or event loop takes part, so each case is text or a small struct in and an exact
 * value out. The recorded replies come from test::recordedAISearchAnswer, which the store's tests
 * read as well. Expected texts are compared whole, so a changed word or space in the prompt fails
 * here first.
 */
#include "tests/support/store/SearchProjects.h"

#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Projects/AISearchRules.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Each call makes a new id, so even rows with equal names differ by id and path.
FolderCache searchedRow(const QString& name, const QString& path)
{
    return {QUuid::createUuid(), name, path, std::nullopt, true};
}

// Builds the reason from the name as it was spelt, which lets a test tell which of two namings a
// hit came from: "Tide Tables" gives "why Tide Tables", "tide tables" gives "why tide tables".
AISearchAnswer answerNaming(const QStringList& names)
{
    AISearchAnswer answer;
    for (const QString& name : names)
        answer.treffer.push_back({name, QStringLiteral("why ") + name});
    return answer;
}

} // namespace

// Qt Test runs the private slots in turn and calls a slot once for each row of the slot named like
// it with _data added. QFETCH finds a column by its name and type, so both must agree in the two
// slots.
class AISearchRulesTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void promptLines_data()
    {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("docs");
        QTest::addColumn<QString>("line");

        // Without documents the " | Docs: " part is left out altogether, not printed with nothing
        // behind it.
        QTest::newRow("no documents") << QStringLiteral("A summary") << QString()
                                      << QStringLiteral("- Name: A summary");
        // Each kind of line break becomes one space, and \r\n counts as one break, not two. A
        // break left in would split the entry over two lines of the list.
        QTest::newRow("documents on one line")
            << QStringLiteral("—") << QStringLiteral("# Title\r\nfirst\nsecond\rthird")
            << QStringLiteral("- Name: — | Docs: # Title first second third");
        const QString longSummary = QString(210, QLatin1Char('s'));
        const QString longDocs = QString(230, QLatin1Char('d')) + QStringLiteral("\n") + QString(30, QLatin1Char('e'));
        // The summary is cut from 210 characters to 200. The documents are cut to 240, with the
        // space that replaces the line break counted: 230 d, 1 space and 9 of the 30 e.
        QTest::newRow("both shortened") << longSummary << longDocs
                                        << QStringLiteral("- Name: ") + QString(200, QLatin1Char('s'))
                + QStringLiteral(" | Docs: ") + QString(230, QLatin1Char('d')) + QStringLiteral(" ")
                + QString(9, QLatin1Char('e'));
        // Characters, not UTF-16 units: each flag is one character of two surrogate pairs.
        const QString flag = QStringLiteral("🇩🇪");
        // One flag takes four UTF-16 units, so 200 flags are 800 units. Cutting at 200 units would
        // leave 50 flags, and cutting at 200 code points would leave 100.
        QTest::newRow("cut between characters")
            << flag.repeated(201) << QString() << QStringLiteral("- Name: ") + flag.repeated(200);
    }
    void promptLines()
    {
        QFETCH(QString, summary);
        QFETCH(QString, docs);
        QFETCH(QString, line);
        // The path is filled in but stands in no expected line: the model sees the name, not where
        // the project lies.
        const SearchSource source{QStringLiteral("/p/n"), QStringLiteral("Name"), {}, summary};
        QCOMPARE(aiSearchRules::promptLine(source, docs), line);
    }

    void projectListReadsShortDocuments()
    {
        const std::vector<SearchSource> sources{
            {QStringLiteral("/p/a"), QStringLiteral("A"), {}, QStringLiteral("first")},
            {QStringLiteral("/p/b"), QStringLiteral("B"), {}, QStringLiteral("second")},
        };
        const QString list = aiSearchRules::projectList(sources, [](const QString& folder, qsizetype limit) {
            return folder == QLatin1String("/p/a") ? QStringLiteral("limit %1").arg(limit) : QString();
        });
        // Lines are joined by a line break with none after the last, because the prompt adds its
        // own blank line there.
        QCOMPARE(list, QStringLiteral("- A: first | Docs: limit 300\n- B: second"));
    }

    void thePrompt()
    {
        // The count is handed over apart from the list and appears only in the first sentence; "at
        // most 5" stays the same even with 2 projects.
        const QString prompt = aiSearchRules::aiSearchPrompt(2, QStringLiteral("the tide thing"),
                                                             QStringLiteral("- A: a\n- B: b"));
        // Other code leans on this wording. AISearchFlowTest's fake agent knows the question by
        // "for something they only vaguely remember", and the keys treffer and warum are the ones
        // the recorded replies are decoded by.
        QCOMPARE(prompt,
                 QStringLiteral(
                     "The user is searching their 2 projects for something they only vaguely remember: “the tide "
                     "thing”. Working titles, topics and purpose may be named differently from the folder name. Name "
                     "at most 5 projects that could really match, the most likely first; when in doubt, fewer.\n\n"
                     "Projects (name: short description | start of its own docs):\n- A: a\n- B: b\n\n"
                     "Return ONLY this JSON (no Markdown):\n"
                     "{\"treffer\":[{\"name\":\"<exact name>\",\"warum\":\"<one short sentence in English>\"}]}"));
    }

    void theModel_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("model");
        // For claude the fixed name "haiku" is expected although claudeModelFast is set to
        // something else; codex is the provider that gets claudeModelFast.
        QTest::newRow("claude") << QStringLiteral("claude") << QStringLiteral("haiku");
        QTest::newRow("codex") << QStringLiteral("codex") << QStringLiteral("fast-one");
        QTest::newRow("openai") << QStringLiteral("openai") << QStringLiteral("endpoint-model");
        QTest::newRow("jcode") << QStringLiteral("jcode") << QStringLiteral("jcode-model");
    }
    void theModel()
    {
        QFETCH(QString, provider);
        QFETCH(QString, model);
        WibbeltConfig config;
        // All three model fields are filled with different values whatever the provider, so
        // reading the wrong field shows up as a wrong name.
        config.aiProvider = provider;
        config.claudeModelFast = QStringLiteral("fast-one");
        config.openAIModel = QStringLiteral("endpoint-model");
        config.jcodeModel = QStringLiteral("jcode-model");
        QCOMPARE(aiSearchRules::aiSearchModel(config), model);
    }

    void recordedAnswers_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("firstReason");

        QTest::newRow("plain") << QStringLiteral("plain.json") << true
                               << QStringList{QStringLiteral("Tide Tables"), QStringLiteral("harbour-log")}
                               << QStringLiteral("A tool for reading tide times.");
        // Names are handed on as the reply spells them, here "tide tables"; letter case is dealt
        // with later, in matchHits.
        QTest::newRow("wrapped in prose") << QStringLiteral("prose-wrapped.txt") << true
                                          << QStringList{QStringLiteral("tide tables"), QStringLiteral("Harbour-Log")}
                                          << QStringLiteral("Reads tide times for the coast.");
        // The line break must survive inside the reason: it is expected as a real break, not as a
        // space.
        QTest::newRow("fenced, line break in a string")
            << QStringLiteral("fenced.txt") << true << QStringList{QStringLiteral("Tide Tables")}
            << QStringLiteral("It has tides in its vision\nand a chart of the sea.");
        // A reply that does not decode gives no answer at all, not a shorter list. The last two
        // columns are only fillers in such rows, as the test returns before it compares them.
        QTest::newRow("cut off") << QStringLiteral("broken.txt") << false << QStringList{} << QString();
        QTest::newRow("reason missing") << QStringLiteral("missing-reason.txt") << false << QStringList{} << QString();
    }
    void recordedAnswers()
    {
        QFETCH(QString, file);
        QFETCH(bool, decodes);
        QFETCH(QStringList, names);
        QFETCH(QString, firstReason);
        const std::optional<AISearchAnswer> answer = aiSearchRules::parseAnswer(test::recordedAISearchAnswer(file));
        QCOMPARE(answer.has_value(), decodes);
        // Reached with no value only when the row expects that, since a failed QCOMPARE has
        // already left the slot. Reading through the empty optional would be undefined.
        if (!answer)
            return;
        QStringList decodedNames;
        for (const auto& match : answer->treffer)
            decodedNames << match.name;
        QCOMPARE(decodedNames, names);
        // front() needs at least one match. The names were compared just before, and every row
        // that decodes expects one or more.
        QCOMPARE(answer->treffer.front().warum, firstReason);
    }

    void answersThatAreNoAnswer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("prose only") << QStringLiteral("I could not find anything like that.");
        QTest::newRow("empty") << QString();
        // Valid JSON without a treffer list is no answer, which differs from a list that names no
        // known project: the store reports the first as a failure and the second as "found
        // nothing".
        QTest::newRow("another object") << QStringLiteral("{\"hits\":[]}");
        QTest::newRow("treffer not a list") << QStringLiteral("{\"treffer\":\"Tide Tables\"}");
    }
    void answersThatAreNoAnswer()
    {
        QFETCH(QString, text);
        QVERIFY(!aiSearchRules::parseAnswer(text));
    }

    void namesMatchedToProjects_data()
    {
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<QStringList>("paths");

        QTest::newRow("other letter case")
            << QStringList{QStringLiteral("TIDE tables")} << QStringList{QStringLiteral("/p/tide")};
        // Both spellings lead to the same project, which is listed once, at the place of its first
        // naming.
        QTest::newRow("named twice") << QStringList{QStringLiteral("Tide Tables"), QStringLiteral("tide tables")}
                                     << QStringList{QStringLiteral("/p/tide")};
        // Only letter case is forgiven. "Tide Tablez" is one letter off and is dropped without a
        // guess, while the valid name after it still counts.
        QTest::newRow("invented and misspelt")
            << QStringList{QStringLiteral("Moon Phases"), QStringLiteral("Tide Tablez"), QStringLiteral("Harbour")}
            << QStringList{QStringLiteral("/p/harbour")};
        // The cache holds Tide Tables before Harbour, so this result can only come from the order
        // of the reply.
        QTest::newRow("the AI's order") << QStringList{QStringLiteral("Harbour"), QStringLiteral("Tide Tables")}
                                        << QStringList{QStringLiteral("/p/harbour"), QStringLiteral("/p/tide")};
        // The cache holds "Twin" before "twin". The earlier row wins even though the later one has
        // the very spelling that was asked for.
        QTest::newRow("equal names: the first in the cache")
            << QStringList{QStringLiteral("twin")} << QStringList{QStringLiteral("/p/twin-1")};
        QStringList seven;
        QStringList sevenPaths;
        for (int i = 1; i <= 7; ++i) {
            seven << QStringLiteral("p%1").arg(i);
            sevenPaths << QStringLiteral("/p/%1").arg(i);
        }
        // The prompt asks for at most 5 projects, but matchHits does not enforce that: a reply
        // with seven known names gives seven hits.
        QTest::newRow("seven are kept") << seven << sevenPaths;
    }
    void namesMatchedToProjects()
    {
        QFETCH(QStringList, named);
        QFETCH(QStringList, paths);
        // The order of these rows matters to the twin case, so add new ones with care.
        std::vector<FolderCache> cache{
            searchedRow(QStringLiteral("Tide Tables"), QStringLiteral("/p/tide")),
            searchedRow(QStringLiteral("Harbour"), QStringLiteral("/p/harbour")),
            searchedRow(QStringLiteral("Twin"), QStringLiteral("/p/twin-1")),
            searchedRow(QStringLiteral("twin"), QStringLiteral("/p/twin-2")),
        };
        for (int i = 1; i <= 7; ++i)
            cache.push_back(searchedRow(QStringLiteral("P%1").arg(i), QStringLiteral("/p/%1").arg(i)));
        const std::vector<AISearchHit> hits = aiSearchRules::matchHits(answerNaming(named), cache);
        QStringList hitPaths;
        for (const AISearchHit& hit : hits)
            hitPaths << hit.path;
        QCOMPARE(hitPaths, paths);
        // Each hit keeps the reason given with the name that matched first.
        for (const AISearchHit& hit : hits)
            QVERIFY(hit.why.startsWith(QStringLiteral("why ")));
        // Only the "named twice" row has two names and one path. Its single hit must carry "why
        // Tide Tables", not the reason of the second naming.
        if (named.size() == 2 && paths.size() == 1)
            QCOMPARE(hits.front().why, QStringLiteral("why ") + named.front());
    }

    void statusTexts()
    {
        QCOMPARE(aiSearchRules::resultStatus(QStringLiteral("tides"), 2),
                 QStringLiteral("🔎 The AI found 2 for “tides”"));
        // Zero has a sentence of its own instead of "found 0".
        QCOMPARE(aiSearchRules::resultStatus(QStringLiteral("tides"), 0),
                 QStringLiteral("🔎 The AI found nothing for “tides” either"));
    }
};

TAVRIN_TEST(AISearchRulesTest)
#include "AISearchRulesTest.moc"
