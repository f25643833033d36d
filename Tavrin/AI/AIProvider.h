#pragma once

// The one interface through which the application talks to an AI back end, and the
// interface of the assistant chat's back ends.
//
// Every back end guards its state with one mutex and may be shared by several callers.
// Its operations block (they wait on child processes or requests), so they are never
// called on the GUI thread; the store runs them on a worker. A call that can be cancelled
// takes a std::stop_token and throws Cancelled once the token is stopped.

#include "Tavrin/AI/AnalysisInput.h"

#include <QString>

#include <optional>
#include <stdexcept>
#include <stop_token>
#include <vector>

namespace tavrin {

struct ReEntryReport;
struct Capability;
struct DemandVerdict;
struct ImplementationAudit;

// A failure that belongs to the interface itself rather than to one back end.
class AIProviderError final : public std::runtime_error {
public:
    AIProviderError(int code, const QString& description) : std::runtime_error(description.toStdString()), m_code(code)
    {
    }
    static QString domain() { return QStringLiteral("AIProvider"); }
    int code() const { return m_code; }

    // The back end cannot work inside a project folder.
    static AIProviderError cannotRunInProject();
    // Both flat-rate subscriptions are used up, so no back end is asked.
    static AIProviderError bothSubscriptionsExhausted();

private:
    int m_code;
};

class AIProvider {
public:
    virtual ~AIProvider() = default;

    // Analyses the project the input describes. An absent template means the prompt builder's
    // built-in one; `deep` false asks for the fast card. A report whose fields are all absent
    // is a valid, poor result; an answer that holds no report throws UnreadableAnswer.
    virtual ReEntryReport analyze(const AnalysisInput& input, const QString& model, bool deep,
                                  std::stop_token stop) = 0;

    // A one-shot completion without the project as context; the model's raw answer.
    virtual QString complete(const QString& prompt, const QString& model, std::stop_token stop) = 0;

    // Like complete, with the agent working inside `path`. Back ends that cannot do that
    // keep this default, which fails at once without starting anything.
    virtual QString completeIn(const QString& path, const QString& prompt, const QString& model, std::stop_token stop);

    // A completion that may search the web; meaningful only when searchesWeb() is true.
    virtual QString research(const QString& prompt, const QString& model, std::stop_token stop) = 0;

    // True when research() really reaches the web.
    virtual bool searchesWeb() const = 0;

    // Reusable techniques of the project; empty when none are known.
    virtual std::vector<Capability> capabilities(const QString& projectPath, const QString& model,
                                                 std::stop_token stop) = 0;

    // Absent when the back end could not produce or read a verdict. `tasteAnchors`: the
    // anchors paragraph of the owner's taste calibration, appended to the stance when present;
    // the caller reads it afresh for each verdict (TasteCalibration::storedAnchors of taste.json).
    virtual std::optional<DemandVerdict> demandVerdict(const QString& projectPath,
                                                       const std::optional<QString>& tasteAnchors, const QString& model,
                                                       std::stop_token stop) = 0;

    // Absent when there is no audit.
    virtual std::optional<ImplementationAudit> implementationAudit(const QString& projectPath, const QString& model,
                                                                   std::stop_token stop) = 0;
};

// One conversation of the assistant chat, with memory across turns.
class RovivoChatDriver {
public:
    virtual ~RovivoChatDriver() = default;

    // Sends the user's message and returns the assistant's answer.
    virtual QString send(const QString& message, std::stop_token stop) = 0;

    // Forgets the conversation, so that the next send starts a new one. Never fails.
    virtual void reset() = 0;
};

} // namespace tavrin
