/*
 * Checks the functions that turn a stored provider value into picker entries, visible rows,
 * endpoint wording and a status row, without building a widget or a store. Table-driven slots
 * fetch their columns by name from the slot with the same name plus _data, so names and types must
 * agree in both. The two helpers flatten a result into a list or a string, so that one QCOMPARE
 * covers all of it and a failure prints readably. The slots share no state and can run in any
 * order.
 */
#include "Tavrin/Settings/ProviderPaneRows.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::providerPane;

namespace {

// Keeps the values in picker order and drops the labels, so a swapped, missing or extra entry
// fails the comparison.
QStringList providerRowsValues(const std::vector<Choice>& choices)
{
    QStringList values;
    for (const Choice& choice : choices)
        values << choice.value;
    return values;
}

// The rows as letters, for readable tables: f fallback switch, e endpoint block, j jcode model,
// c Claude models, a agent box.
QString providerRowsLetters(const Rows& rows)
{
    QString letters;
    // The order of this list fixes the order of the letters: claudeModels and subscriptionFallback
    // together give "fc", not "cf". Only the first element names its type; the braced ones take
    // the pair type deduced from it.
    for (const auto& [shown, letter] : {std::pair{rows.subscriptionFallback, u'f'},
                                        {rows.endpoint, u'e'},
                                        {rows.jcodeModel, u'j'},
                                        {rows.claudeModels, u'c'},
                                        {rows.agentMode, u'a'}})
        if (shown)
            letters += letter;
    return letters;
}

} // namespace

// What the AI provider pane offers and shows, derived from the stored choice.
class ProviderPaneRowsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choicesInPickerOrder()
    {
        QCOMPARE(providerRowsValues(providers()), QStringList({"claude", "codex", "jcode", "jcode-acp", "openai"}));
        QCOMPARE(providers().back().label, QStringLiteral("OpenAI-Compatible Endpoint (Ollama, LM Studio …)"));
        QCOMPARE(providerRowsValues(triageModels()), QStringList({"sonnet", "haiku", "opus"}));
        // Triage leads with sonnet and analysis with opus, and analysis has no haiku, so one list
        // shared by both pickers would fail here.
        QCOMPARE(providerRowsValues(analysisModels()), QStringList({"opus", "sonnet"}));
        QCOMPARE(analysisModels().front().label, QStringLiteral("Opus (Recommended)"));
    }

    void pickerPosition_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("index");
        QTest::newRow("first") << "claude" << 0;
        QTest::newRow("last") << "openai" << 4;
        // The match is exact: neither a capital nor a trailing blank is forgiven. A miss gives -1,
        // which QComboBox takes as no selection.
        QTest::newRow("case counts") << "OpenAI" << -1;
        QTest::newRow("blank counts") << "openai " << -1;
        QTest::newRow("unknown") << "gemini" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void pickerPosition()
    {
        QFETCH(QString, value);
        QFETCH(int, index);
        QCOMPARE(indexOf(providers(), value), index);
    }

    void rowsOfAChoice_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("rows");
        QTest::newRow("claude") << "claude"
                                << "fc";
        QTest::newRow("codex") << "codex"
                               << "f";
        QTest::newRow("endpoint alone") << "openai"
                                        << "e";
        QTest::newRow("jcode: model, no agent box") << "jcode"
                                                    << "j";
        QTest::newRow("jcode agent: model and agent box") << "jcode-acp"
                                                          << "ja";
        QTest::newRow("unknown: nothing") << "gemini"
                                          << "";
        // "gemini" and "other-acp" are both unknown, yet only the second gives "a": the agent box
        // depends on the text of the value, not on the list of known providers.
        QTest::newRow("unknown agent: the agent box alone") << "other-acp"
                                                            << "a";
        QTest::newRow("empty: nothing") << ""
                                        << "";
        QTest::newRow("case counts") << "Claude"
                                     << "";
    }
    void rowsOfAChoice()
    {
        QFETCH(QString, provider);
        QFETCH(QString, rows);
        // The local QString hides the function of the same name, so the call has to name its
        // namespace.
        QCOMPARE(providerRowsLetters(providerPane::rows(provider)), rows);
    }

    void endpointNamesWhereDataGoes_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<QString>("label");
        QTest::newRow("claude") << "claude" << false << "Anthropic via your Claude Code subscription";
        QTest::newRow("claude with fallback") << "claude" << true << "Anthropic or OpenAI via your subscriptions";
        QTest::newRow("codex") << "codex" << false << "OpenAI via your ChatGPT subscription";
        QTest::newRow("codex with fallback") << "codex" << true << "OpenAI or Anthropic via your subscriptions";
        QTest::newRow("endpoint") << "openai" << false << "your AI endpoint";
        QTest::newRow("endpoint ignores the stored fallback") << "openai" << true << "your AI endpoint";
        QTest::newRow("jcode") << "jcode" << true << "DeepSeek via jcode";
        QTest::newRow("jcode agent") << "jcode-acp" << false << "DeepSeek via jcode";
        // An unknown value is worded as jcode here although it brings no rows in rowsOfAChoice, so
        // label and rows must not be derived from each other.
        QTest::newRow("unknown") << "gemini" << false << "DeepSeek via jcode";
    }
    void endpointNamesWhereDataGoes()
    {
        QFETCH(QString, provider);
        QFETCH(bool, fallback);
        QFETCH(QString, label);
        QCOMPARE(endpointLabel(provider, fallback), label);
        // The sentence around the label is spelled out here and again in ProviderPaneTest; a
        // change of wording has to reach both.
        QCOMPARE(endpointLine(provider, fallback),
                 "The endpoint is the chosen provider (" + label
                     + ") — no server in between, no telemetry. Steering decides locally, without AI.");
    }

    void statusRowLook_data()
    {
        QTest::addColumn<StatusSeverity>("severity");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<QString>("text");
        QTest::newRow("no message") << StatusSeverity::Info << "" << false << "—";
        QTest::newRow("ready") << StatusSeverity::Info << "AI endpoint ready" << false << "AI endpoint ready";
        // The row's symbol is the one warning sign: the text goes without a mark.
        QTest::newRow("set-up warning") << StatusSeverity::Failure << "Set your AI endpoint — Settings → AI Provider"
                                        << true << "Set your AI endpoint — Settings → AI Provider";
        QTest::newRow("another feature's failure") << StatusSeverity::Failure << "Scan done · 2 folders unreadable"
                                                   << true << "Scan done · 2 folders unreadable";
        // A failed part inside a passing line keeps its own mark; the row warns of it.
        QTest::newRow("a failed part") << StatusSeverity::PartlyFailed << "Scan done · ⚠️ 2 folders unreadable"
                                       << true << "Scan done · ⚠️ 2 folders unreadable";
        // A lone blank counts as no words and becomes the dash, while the severity still raises
        // the warning: text and warning are decided separately.
        QTest::newRow("a failure without words") << StatusSeverity::Failure << " " << true << "—";
        // Success is the one severity in this table that adds something to the message, the tick
        // in front.
        QTest::newRow("a success keeps its mark")
            << StatusSeverity::Success << "Claude CLI found" << false << "✅ Claude CLI found";
        // The sign inside a name is a name: the row neither warns nor drops it.
        QTest::newRow("the sign in a project's name")
            << StatusSeverity::Info << "Scanned ⚠️ Alpha" << false << "Scanned ⚠️ Alpha";
        QTest::newRow("the sign without its variation selector") << StatusSeverity::Info << "⚠ odd" << false << "⚠ odd";
    }
    void statusRowLook()
    {
        QFETCH(StatusSeverity, severity);
        QFETCH(QString, message);
        QFETCH(bool, warning);
        QFETCH(QString, text);
        // Compared as a whole, so flag and text must both match.
        QCOMPARE(statusRow(StatusEntry{severity, message, {}, {}}), (StatusRow{warning, text}));
    }
};

// The .moc include below is needed because a Q_OBJECT class declared in a .cpp file gets its
// meta-object code from there.
TAVRIN_TEST(ProviderPaneRowsTest)

#include "ProviderPaneRowsTest.moc"
