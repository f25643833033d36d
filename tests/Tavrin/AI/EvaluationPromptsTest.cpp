/*
 * Pins the prompt texts of EvaluationPrompts character by character against full copies kept here
 * as constants. The demand prompt is built in a fixed order of role, stance, optional anchors,
 * project digest and JSON instruction, with a blank line between the parts, and the slots rebuild
 * that chain from the constants. Any edit to a prompt therefore needs the same edit in the
 * matching constant.
 */
#include "Tavrin/AI/EvaluationPrompts.h"
#include "Tavrin/AI/ProjectContext.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// The stance ends without a line break. The text that follows it, anchors or digest, has to bring
// its own "\n\n" separator, which is why the expected values below add one.
const QString expectedStance = QString::fromUtf16(
    u"Stance: you judge like an experienced product lead / early-stage investor who takes opportunities seriously — "
    u"not like an auditor collecting reasons to stop. First: what is strong, which real need does it meet, why could "
    u"it work RIGHT NOW (e.g. because AI makes building cheap, because many people have their own apps and ideas, "
    u"because a behaviour is changing right now)? Then: the ONE risk that really matters, and the cheapest test for "
    u"it.\n"
    u"If there is “What the founder is after”, that is the idea — older documents may show an earlier direction. "
    u"Before launch, missing users, waiting lists or voices are expected and NOT a flaw of the idea — judge the "
    u"potential, not the reach.\n"
    u"Missing market data is NOT a minus — you judge plausibility. An idea that already exists in a similar form is "
    u"not ruled out: judge whether this approach makes a difference.\n"
    u"Scale: 50 = solid idea with open questions · 65 = meets a real need with a plausible path · 80+ = strong need, "
    u"good timing, clear path · below 35 only if hardly any need is visible or the project does not meet it. Use the "
    u"whole scale.");

// The audit prompt takes no project data: it tells the model to read the repo itself, so the whole
// text is constant and can be compared in one piece.
const QString expectedAudit = QString::fromUtf16(
    u"You are a tough code reviewer for AI-generated projects. Read the real code in this repo (samples of the "
    u"largest/most important files, README/docs for comparison) and rate the IMPLEMENTATION on 6 dimensions (0–100, "
    u"100 = exemplary) plus the 3–5 most concrete findings with the file (1 line of English each).\n"
    u"\n"
    u"- slop: little generic AI boilerplate / dead abstractions / over-engineering (100 = clean)\n"
    u"- umfang: codebase size relative to the feature set (100 = appropriately lean)\n"
    u"- wartbarkeit: file sizes, monoliths, clear responsibilities\n"
    u"- qualitaet: naming, idioms, error handling, use of the type system\n"
    u"- redundanz: little copy-paste / duplicated logic\n"
    u"- drift: the code delivers what the docs/README promise (100 = no drift)\n"
    u"\n"
    u"Return ONLY this JSON (no Markdown, no explanation), text values in English:\n"
    u"{\"dimensions\":[\n"
    u"  {\"k\":\"slop\",\"l\":\"AI Slop\",\"v\":<0-100>,\"g\":\"<gap>\"},\n"
    u"  {\"k\":\"umfang\",\"l\":\"Size\",\"v\":<0-100>,\"g\":\"<gap>\"},\n"
    u"  {\"k\":\"wartbarkeit\",\"l\":\"Maintainability\",\"v\":<0-100>,\"g\":\"<gap>\"},\n"
    u"  {\"k\":\"qualitaet\",\"l\":\"Code quality\",\"v\":<0-100>,\"g\":\"<gap>\"},\n"
    u"  {\"k\":\"redundanz\",\"l\":\"Redundancy\",\"v\":<0-100>,\"g\":\"<gap>\"},\n"
    u"  {\"k\":\"drift\",\"l\":\"Spec drift\",\"v\":<0-100>,\"g\":\"<gap>\"}],\n"
    u" \"befunde\":[\"<finding with file>\",\"<…>\"]}\n"
    u"\n"
    u"IMPORTANT: keep the JSON COMPACT — \"g\" max. 10 words, \"befunde\" max. 4 entries of\n"
    u"max. 80 characters each — otherwise the answer gets cut off. Only the bare JSON object.");

// Opens the demand prompt. Unlike the audit it forbids exploring, so everything the model may use
// has to be in the digest that follows the stance.
const QString expectedRole = QString::fromUtf16(
    u"You are Tavrin, an honest but well-meaning sparring partner. Judge whether this project could be worth it — a "
    u"plausibility estimate from the project data, NOT market data. Use ONLY the given data — you have NO tools, "
    u"explore nothing, answer right away with the JSON.");

// Closes the demand prompt, after the digest. It refers to "the scale above", so it only makes
// sense when the stance comes earlier in the same prompt.
const QString expectedInstruction = QString::fromUtf16(
    u"Return ONLY this JSON (values in English, no Markdown, no explanation):\n"
    u"{\"demand_score\":<0-100 on the scale above>,\"upside\":\"<what is strong about it and which need it meets, 1–2 "
    u"sentences>\",\"why_now\":\"<why it could work right now, 1 sentence>\",\"audience\":\"<who would use/pay for "
    u"it>\",\"riskiest_assumption\":\"<the ONE riskiest assumption>\",\"cheapest_proof_step\":\"<the cheapest test for "
    u"it>\",\"verdict\":\"pursue|park|kill\",\"voices\":[{\"role\":\"CEO\",\"take\":\"<1 sentence>\"},{\"role\":\"Lead "
    u"Dev\",\"take\":\"<effort against value, 1 sentence>\"},{\"role\":\"Advocate\",\"take\":\"<the strongest "
    u"opportunity, 1 sentence>\"},{\"role\":\"Skeptic\",\"take\":\"<the honest objection, 1 sentence>\"}]}\n"
    u"verdict: pursue = worth a next step · park = good idea, not now · kill = no visible need.");

} // namespace

class EvaluationPromptsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stanceAloneWithoutCalibration()
    {
        const QString stance = EvaluationPrompts::calibratedStance(std::nullopt);
        QCOMPARE(stance, expectedStance);
        // Length in UTF-16 units and in UTF-8 bytes guard the special characters. Four dashes and
        // two curly quotes take 2 extra bytes each and three middle dots 1 each: 12 + 3 = 15, and
        // 1089 + 15 = 1104.
        QCOMPARE(stance.size(), 1089);
        QCOMPARE(stance.toUtf8().size(), 1104);
    }

    void calibratedStance_data()
    {
        QTest::addColumn<QString>("anchors");
        QTest::addColumn<QString>("expected");
        QTest::newRow("anchors appended") << "Top: x" << expectedStance + "\n\nTop: x";
        // Anchors that are present but empty still get the separator, so the result ends in
        // "\n\n". Only std::nullopt leaves the stance bare.
        QTest::newRow("empty anchors") << "" << expectedStance + "\n\n";
        // Anchors are not trimmed: the separator's two line breaks plus the two that the text
        // brings make four before "Top".
        QTest::newRow("blank lines kept") << "\n\nTop\n\n" << expectedStance + "\n\n\n\nTop\n\n";
    }
    void calibratedStance()
    {
        QFETCH(QString, anchors);
        QFETCH(QString, expected);
        QCOMPARE(EvaluationPrompts::calibratedStance(anchors), expected);
    }

    void demandVerdictPrompt()
    {
        // Only the readme is filled, so the digest shrinks to its README section and the whole
        // prompt can be written out.
        ProjectContext context;
        context.readme = "# Demo";
        QCOMPARE(EvaluationPrompts::demandVerdictPrompt(context, std::nullopt),
                 expectedRole + "\n\n" + expectedStance + "\n\n## README\n# Demo\n\n" + expectedInstruction);
        // With anchors the text lands between stance and digest; the other parts stay as they were
        // without them.
        QCOMPARE(EvaluationPrompts::demandVerdictPrompt(context, QString("Top: x")),
                 expectedRole + "\n\n" + expectedStance + "\n\nTop: x\n\n## README\n# Demo\n\n" + expectedInstruction);
    }

    void demandVerdictPromptGathersTheFolder()
    {
        // This overload takes a folder and collects the digest itself. Only the README section
        // with its surrounding blank lines is checked, which is enough to show that the file was
        // read and put between the other parts.
        QTemporaryDir dir;
        test::writeFile(dir.filePath("README.md"), "Hello");
        QVERIFY(EvaluationPrompts::demandVerdictPrompt(dir.path(), std::nullopt).contains("\n\n## README\nHello\n\n"));
    }

    void implementationAuditPrompt() { QCOMPARE(EvaluationPrompts::implementationAuditPrompt(), expectedAudit); }
};

TAVRIN_TEST(EvaluationPromptsTest)
#include "EvaluationPromptsTest.moc"
