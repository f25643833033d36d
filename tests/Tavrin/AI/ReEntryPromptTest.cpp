/*
 * Checks the prompt texts that ReEntryPrompt builds and the record parsing that feeds them. Raw
 * JSON bytes go through AnalysisInput::fromRecord into optional fields; build() then fills a
 * template's placeholders from them, while buildFast() writes a fixed short prompt with facts,
 * context and closing. Both append the working style block at the end when there is a style. The
 * expected texts are spelled out as constants, so a changed word or blank line in the prompts
 * fails a test.
 */
#include "Tavrin/AI/ReEntryPrompt.h"
#include "Tavrin/AI/ProjectContext.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Starts with two newlines of its own, which the comparisons count. Adjacent literals join into
// one string, so "effort_to_" and "complete" form a single key that is split here just for line
// length.
const QString fastClosing = QString::fromUtf16(
    u"\n"
    u"\n"
    u"Return ONLY this JSON (no Markdown, no explanation), all text values in English:\n"
    u"{\"overall_gem_score\":<0-100>,\"recency\":<0-100>,\"progress\":<0-100>,\"impact\":<0-100>,\"effort_to_"
    u"complete\":<0-100>,\"resumption_ease\":<0-100>,\"ai_note\":\"<one motivating sentence in "
    u"English>\",\"ai_suggestion\":\"<concrete next action in English>\",\"re_entry_action\":\"<the ONE "
    u"action>\",\"re_entry_why\":\"<why, 1 sentence>\",\"re_entry_effort\":\"<e.g. ~2h>\",\"vision\":\"<1 "
    u"sentence>\",\"accent\":\"<hex>\"}");

// Begins with a blank line and ends with a newline, so the user's style starts on its own line.
// The wording ranks the style above the choice of the weakest dimension but below the safety and
// approval rules.
const QString styleBefore = QString::fromUtf16(
    u"\n"
    u"\n"
    u"THE USER'S WORKING STYLE — binding for \"re_entry_action\", \"ai_suggestion\" and every proposed step; when "
    u"choosing the action it takes priority over the rule “weakest dimension first”. The safety and approval rules "
    u"above stay untouched.\n"
    u"");
// Has no trailing newline: it is the very end of a prompt with a style, and repeats the demand for
// JSON after the user's free text.
const QString styleAfter = QString::fromUtf16(u"\n"
                                              u"Keep answering ONLY with the JSON requested above.");

// A template of nothing but placeholders: one comparison then shows each filled value and its
// position.
const QString placeholders = "{{project_path}}|{{is_repo}}|{{total_commits}}|{{stale_days}}|{{last_commit_message}}";

// Both arguments are spliced in as raw JSON, so a string value must bring its own quotes. That
// lets rows pass 7, null or [] to try values of the wrong type.
QByteArray record(const QByteArray& path, const QByteArray& git)
{
    return "{\"project_path\": " + path + ", \"git\": " + git + "}";
}

} // namespace

class ReEntryPromptTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void facts_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("full");
        // The same record is rendered twice, and the two differ in details: a missing commit
        // message reads "none" in the full prompt but "—" in the fast one.
        QTest::addColumn<QString>("fastFacts");
        QTest::newRow("complete") << record(
            "\"/p/demo\"",
            "{\"is_repo\": true, \"total_commits\": 12, \"stale_days\": 3, \"last_commit_message\": \"fix\"}")
                                  << "/p/demo|git repo|12|3|fix"
                                  << "Project: /p/demo\nGit: git repo, 12 commits, 3 days inactive, last: fix";
        // An unreadable record is no error: both prompts are still built, from the default for
        // each fact.
        QTest::newRow("not JSON") << QByteArray("nope") << "unknown|no repo|0|0|none"
                                  << "Project: unknown\nGit: no repo, 0 commits, 0 days inactive, last: —";
        // Nothing is converted: the text "5" is not a number here, 2.5 is not a whole one and
        // "true" is not a bool, so each field falls back to its default.
        QTest::newRow("wrong types count as missing")
            << record(
                   "7",
                   "{\"is_repo\": \"true\", \"total_commits\": \"5\", \"stale_days\": 2.5, \"last_commit_message\": 4}")
            << "unknown|no repo|0|0|none"
            << "Project: unknown\nGit: no repo, 0 commits, 0 days inactive, last: —";
        QTest::newRow("quotes become apostrophes only in the full prompt")
            << record("\"/p/\\\"q\\\"\"", "{\"is_repo\": false, \"last_commit_message\": \"say \\\"hi\\\"\"}")
            << "/p/'q'|no repo|0|0|say 'hi'"
            << "Project: /p/\"q\"\nGit: no repo, 0 commits, 0 days inactive, last: say \"hi\"";
        // 79 letters and one emoji make 80 characters, but the emoji takes two UTF-16 units, so
        // the cut text is 79 + 2 = 81 units long. Cutting at 80 units would split the emoji's
        // surrogate pair and leave half a character.
        const QString longMessage = QString("é").repeated(79) + "🙂" + QString("x").repeated(120);
        QTest::newRow("message cut to 80 characters")
            << record("\"/p\"", "{\"is_repo\": true, \"last_commit_message\": \"" + longMessage.toUtf8() + "\"}")
            << "/p|git repo|0|0|" + longMessage.left(81)
            << "Project: /p\nGit: git repo, 0 commits, 0 days inactive, last: " + longMessage.left(81);
        // The path is filled in before {{is_repo}} is replaced, so a placeholder inside the path
        // is replaced too: "/p/{{is_repo}}" becomes "/p/git repo". The fast prompt keeps the path
        // as it stands.
        QTest::newRow("a value brings in a later placeholder")
            << record("\"/p/{{is_repo}}\"", "{\"is_repo\": true}") << "/p/git repo|git repo|0|0|none"
            << "Project: /p/{{is_repo}}\nGit: git repo, 0 commits, 0 days inactive, last: —";
    }
    void facts()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, full);
        QFETCH(QString, fastFacts);
        QCOMPARE(ReEntryPrompt::build(AnalysisInput::fromRecord(data, QString(), placeholders)), full);
        const QString intro = "You are Tavrin, a project re-entry assistant. Rate this project for re-entry. "
                              "Use ONLY the given data, explore nothing.\n\n";
        // An empty context adds no section, yet its separator stays: two newlines here plus the
        // two that open fastClosing put four between the facts and the closing.
        QCOMPARE(ReEntryPrompt::buildFast(AnalysisInput::fromRecord(data), ProjectContext{}),
                 intro + fastFacts + "\n\n" + fastClosing);
    }

    void analysisInputFromRecord_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("path"); // "<none>": absent
        QTest::addColumn<QString>("git"); // "<none>": absent, else "repo|commits|stale|message"
        QTest::newRow("complete") << record("\"/p/demo\"",
                                            "{\"is_repo\": true, \"total_commits\": 12, "
                                            "\"stale_days\": 3, \"last_commit_message\": \"fix\"}")
                                  << "/p/demo"
                                  << "1|12|3|fix";
        // An empty object still counts as a git block, with zeros for its facts. A list in the
        // same place leaves the block absent, as the next row shows.
        QTest::newRow("empty git block") << record("\"/p\"", "{}") << "/p"
                                         << "0|0|0|<none>";
        QTest::newRow("git block of another type") << record("\"/p\"", "[]") << "/p"
                                                   << "<none>";
        QTest::newRow("no git block") << QByteArray(R"({"project_path": ""})") << ""
                                      << "<none>";
        // 2.0 has no fraction and is read as the whole number 2, whereas facts_data() has 2.5
        // falling back to 0.
        QTest::newRow("path of another type") << record("null", "{\"total_commits\": 2.0}") << "<none>"
                                              << "0|2|0|<none>";
        QTest::newRow("not JSON") << QByteArray("{") << "<none>"
                                  << "<none>";
        // The record must be an object at the top; one wrapped in a list is not looked into.
        QTest::newRow("a list") << QByteArray(R"([{"project_path": "/p"}])") << "<none>"
                                << "<none>";
    }
    void analysisInputFromRecord()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, path);
        QFETCH(QString, git);
        const AnalysisInput input = AnalysisInput::fromRecord(data, "style", QString("template"));
        QCOMPARE(input.projectPath.value_or("<none>"), path);
        QString facts = "<none>";
        if (input.git)
            facts = QStringList{QString::number(input.git->isRepo), QString::number(input.git->totalCommits),
                                QString::number(input.git->staleDays), input.git->lastCommitMessage.value_or("<none>")}
                        .join('|');
        QCOMPARE(facts, git);
        QCOMPARE(input.workingStyle, QString("style"));
        QCOMPARE(input.templateText, std::optional<QString>("template"));
    }

    void defaultTemplateWhenAbsentOrEmpty()
    {
        const QByteArray data = record(
            "\"/p/demo\"",
            "{\"is_repo\": true, \"total_commits\": 2, \"stale_days\": 9, \"last_commit_message\": \"init\"}");
        const QString prompt = ReEntryPrompt::build(AnalysisInput::fromRecord(data));
        QVERIFY(prompt.startsWith("You are Wibbelt, a project re-entry assistant. Analyze this project and produce a "
                                  "complete re-entry report as JSON.\n\nProject path: /p/demo\nGit info: git repo, 2 "
                                  "commits, inactive for 9 days, last commit: init\n\nReturn ONLY this JSON object"));
        QVERIFY(prompt.endsWith("- No Markdown, no ```json, only the plain JSON object."));
        // Proves that no placeholder of the default template was left unfilled.
        QVERIFY(!prompt.contains("{{"));
        QCOMPARE(ReEntryPrompt::build(AnalysisInput::fromRecord(data, QString(), QString(""))), prompt);
        // Three blanks are not empty: they are used as the template and kept untrimmed, so just
        // the style block follows them. The default steps in for an absent or "" template.
        QCOMPARE(ReEntryPrompt::build(AnalysisInput::fromRecord(data, "style", QString("   "))),
                 "   " + styleBefore + "style" + styleAfter);
    }

    void fastPromptCarriesTheContextAndStyle()
    {
        ProjectContext context;
        context.readme = "# Demo";
        const QString prompt = ReEntryPrompt::buildFast(
            AnalysisInput::fromRecord(record("\"/p\"", "{}"), "Small steps"), context);
        // Fixes the order of the parts: facts, context sections, closing, style. With a readme
        // present, one blank line separates it from the facts.
        QVERIFY(
            prompt.contains("last: —\n\n## README\n# Demo" + fastClosing + styleBefore + "Small steps" + styleAfter));
        QVERIFY(prompt.endsWith(styleAfter));
    }

    void workingStyleBlock_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("block");
        // A style of nothing but white space yields no block at all, not a frame around nothing.
        // QCOMPARE treats a null and an empty QString as equal, so either passes.
        QTest::newRow("blank") << " \n\t\n" << QString();
        QTest::newRow("empty") << "" << QString();
        // Trimming affects the ends alone; the line break between the two sentences stays.
        QTest::newRow("trimmed") << " Ship small.\nTest first.\n"
                                 << styleBefore + "Ship small.\nTest first." + styleAfter;
    }
    void workingStyleBlock()
    {
        QFETCH(QString, style);
        QFETCH(QString, block);
        QCOMPARE(ReEntryPrompt::workingStyleBlock(style), block);
    }
};

TAVRIN_TEST(ReEntryPromptTest)
#include "ReEntryPromptTest.moc"
