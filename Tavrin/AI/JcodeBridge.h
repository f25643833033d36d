#pragma once

// The back end that drives the `jcode` agent in its one-shot mode: every request is one run
// of "jcode run" under the shared process gate. Also the pieces others reuse: the jcode
// provider for a model name, the search for the tool on disk and the warm-up run.

#include "Tavrin/AI/AIProvider.h"
#include "Tavrin/AI/JSONRepair.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace tavrin {

class JcodeBridge : public AIProvider {
public:
    class BridgeError final : public std::runtime_error {
    public:
        enum class Kind { executionFailed, timeout };
        static BridgeError executionFailed(const QString& message);
        static BridgeError timeout();
        Kind kind() const { return m_kind; }

    private:
        BridgeError(Kind kind, const QString& description);
        Kind m_kind;
    };

    explicit JcodeBridge(QString jcodePath);

    const QString& jcodePath() const { return m_jcodePath; }

    // Starts one background warm-up run and returns at once; its outcome is discarded.
    void prewarm(const QString& model);

    ReEntryReport analyze(const AnalysisInput& input, const QString& model, bool deep, std::stop_token stop) override;
    QString complete(const QString& prompt, const QString& model, std::stop_token stop) override;
    QString research(const QString& prompt, const QString& model, std::stop_token stop) override;
    bool searchesWeb() const override { return false; }
    std::vector<Capability> capabilities(const QString& projectPath, const QString& model,
                                         std::stop_token stop) override;
    std::optional<DemandVerdict> demandVerdict(const QString& projectPath, const std::optional<QString>& tasteAnchors,
                                               const QString& model, std::stop_token stop) override;
    std::optional<ImplementationAudit> implementationAudit(const QString& projectPath, const QString& model,
                                                           std::stop_token stop) override;

    // "deepseek", "openai" (gpt, o1, o3, o4), "claude" or "gemini" by the model's prefix, else "auto".
    static QString providerFor(const QString& model);
    // "run", "--model", the model, the provider pair unless "auto", the tool grant, the output
    // flags and the prompt last.
    static QStringList runArguments(const QString& model, const QString& prompt, bool deep);
    // The model's text: "text" of the JSON envelope when it is a string, else the output.
    static QString answerText(const QString& output);
    // The object to decode in an answer: from its first "{" to its last "}"; the whole answer
    // when a brace is missing; absent when the last "}" stands before the first "{".
    static std::optional<QString> objectText(const QString& answer);
    // That object decoded strictly as T; absent when there is none or it does not decode.
    template <typename T>
    static std::optional<T> decodeObject(const QString& answer)
    {
        const auto object = objectText(answer);
        return object ? JSONRepair::detail::tryDecode<T>(*object) : std::nullopt;
    }

    // The installed tool: well-known places, then `which` through env, then through an
    // interactive zsh (so the user's start-up files count). Blocks; logs what it found.
    static std::optional<QString> discoverJcode();
    // One `which` probe; its output when it names an existing file. Bounded by `limit`: a
    // shell that hangs in its start-up files counts as not finding the tool.
    static std::optional<QString> runWhichJcode(const QString& shell, const QStringList& arguments,
                                                std::chrono::seconds limit = std::chrono::seconds(10));

    // One gated run; throws BridgeError.
    QString runJcode(const QString& model, const QString& prompt, bool deep, const QString& cwd,
                     std::stop_token stop) const;

private:
    QString m_jcodePath;
};

} // namespace tavrin
