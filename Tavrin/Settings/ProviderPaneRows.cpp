/*
 * Answers the AI provider pane's questions without keeping state: a stored provider string goes
 * in, and picker entries, row switches or texts come out. rows() and endpointLabel() each compare
 * that string on their own, so a provider added to the picker has to be handled in both as well.
 */
#include "Tavrin/Settings/ProviderPaneRows.h"

#include "common/StatusText.h"

#include <QRegularExpression>

#include <algorithm>

namespace tavrin::providerPane {

namespace {

const QString claude = QStringLiteral("claude");
const QString codex = QStringLiteral("codex");
const QString jcode = QStringLiteral("jcode");
const QString jcodeAgent = QStringLiteral("jcode-acp");
const QString openai = QStringLiteral("openai");

} // namespace

const std::vector<Choice>& providers()
{
    // Built on the first call and kept for the rest of the run, so callers may hold the reference.
    // The order is the position indexOf() returns: "codex" gives 1.
    static const std::vector<Choice> choices{
        {claude, QStringLiteral("Claude Code (Your Subscription)")},
        {codex, QStringLiteral("Codex (Your ChatGPT Subscription)")},
        {jcode, QStringLiteral("Jcode (1 Prompt)")},
        {jcodeAgent, QStringLiteral("Jcode (ACP-Agent)")},
        {openai, QStringLiteral("OpenAI-Compatible Endpoint (Ollama, LM Studio …)")},
    };
    return choices;
}

const std::vector<Choice>& triageModels()
{
    static const std::vector<Choice> choices{
        {QStringLiteral("sonnet"), QStringLiteral("Sonnet (Default)")},
        {QStringLiteral("haiku"), QStringLiteral("Haiku (Fast, Saves Your Quota)")},
        {QStringLiteral("opus"), QStringLiteral("Opus")},
    };
    return choices;
}

const std::vector<Choice>& analysisModels()
{
    static const std::vector<Choice> choices{
        {QStringLiteral("opus"), QStringLiteral("Opus (Recommended)")},
        {QStringLiteral("sonnet"), QStringLiteral("Sonnet")},
    };
    return choices;
}

// Compares the stored value exactly and never the label. "haiku" gives 1 among triageModels() but
// -1 among analysisModels(), which does not offer it.
int indexOf(const std::vector<Choice>& choices, const QString& value)
{
    const auto found = std::find_if(choices.begin(), choices.end(),
                                    [&value](const Choice& choice) { return choice.value == value; });
    return found == choices.end() ? -1 : int(found - choices.begin());
}

Rows rows(const QString& aiProvider)
{
    Rows shown;
    shown.subscriptionFallback = aiProvider == claude || aiProvider == codex;
    shown.endpoint = aiProvider == openai;
    shown.jcodeModel = aiProvider == jcode || aiProvider == jcodeAgent;
    shown.claudeModels = aiProvider == claude;
    // Tests the ending instead of the known names: "jcode-acp" turns on this row and the model
    // row, an unlisted "x-acp" this one alone.
    shown.agentMode = aiProvider.endsWith(QStringLiteral("-acp"));
    return shown;
}

QString endpointLabel(const QString& aiProvider, bool subscriptionFallback)
{
    if (aiProvider == claude)
        return subscriptionFallback ? QStringLiteral("Anthropic or OpenAI via your subscriptions")
                                    : QStringLiteral("Anthropic via your Claude Code subscription");
    if (aiProvider == codex)
        return subscriptionFallback ? QStringLiteral("OpenAI or Anthropic via your subscriptions")
                                    : QStringLiteral("OpenAI via your ChatGPT subscription");
    if (aiProvider == openai)
        return QStringLiteral("your AI endpoint");
    // Reached by both jcode values and by any value not tested above; the fallback switch plays no
    // part here.
    return QStringLiteral("DeepSeek via jcode");
}

QString endpointLine(const QString& aiProvider, bool subscriptionFallback)
{
    return QStringLiteral("The endpoint is the chosen provider (") + endpointLabel(aiProvider, subscriptionFallback)
        + QStringLiteral(") — no server in between, no telemetry. Steering decides locally, without AI.");
}

StatusRow statusRow(const StatusEntry& status)
{
    // The row's symbol is the warning sign; the text does not repeat it.
    const QString text = status.isFailure() ? status.text.trimmed() : statusText::shown(status).trimmed();
    // The dash is chosen after trimming, so a message of blanks alone shows it too.
    return {status.tellsOfFailure(), text.isEmpty() ? QStringLiteral("—") : text};
}

} // namespace tavrin::providerPane
