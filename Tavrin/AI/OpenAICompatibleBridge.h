#pragma once

// The back end for any server that speaks the OpenAI chat-completions interface: a model
// server on this machine or in the network, or a remote service. It sends text only (the
// endpoint cannot read the project), so an analysis gathers the project's context itself.
// Calls block while the request runs; run them off the GUI thread.

#include "Tavrin/AI/AIProvider.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <stdexcept>

class QNetworkRequest;

namespace tavrin {

class OpenAICompatibleBridge : public AIProvider {
public:
    class BridgeError final : public std::runtime_error {
    public:
        enum class Kind { http, invalidEndpoint, noContent, thinkingOnly, noReport };
        static BridgeError http(int status, const QString& body);
        static BridgeError invalidEndpoint();
        static BridgeError noContent();
        static BridgeError thinkingOnly();
        static BridgeError noReport();

        Kind kind() const { return m_kind; }
        int status() const { return m_status; }
        const QString& body() const { return m_body; }
        bool operator==(const BridgeError& other) const;

    private:
        BridgeError(Kind kind, const QString& description, int status = 0, QString body = {});
        Kind m_kind;
        int m_status;
        QString m_body;
    };

    // The HTTP client's own failure (refused connection, time-out, TLS), passed on as it is.
    class TransportError final : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Throws BridgeError::invalidEndpoint when the address does not normalise.
    OpenAICompatibleBridge(const QString& baseURL, const std::optional<QString>& apiKey, const QString& model,
                           int timeoutSeconds);

    // The address as typed → the base URL the requests extend; absent when unusable.
    static std::optional<QUrl> normalized(const QString& address);
    // Whether a key may travel to this address: https, or plain http to this machine only.
    static bool mayCarryKey(const QUrl& url);
    // An identity of the settings, stable within this process only; never stored.
    static QString signature(const QString& baseURL, const QString& model, const std::optional<QString>& apiKey);

    const QString& signature() const { return m_signature; }
    const QUrl& base() const { return m_base; }
    // Whether requests carry the key (one was given and the address may receive it).
    bool sendsKey() const { return m_apiKey.has_value(); }

    // GET base/models: the model identifiers in the server's order.
    QStringList models(std::stop_token stop = {}) const;
    // One chat request; the trimmed answer text.
    QString chat(const QString& prompt, const QString& model, std::stop_token stop = {}) const;

    // The fast analysis: the project's context and the fast prompt in one chat request.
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

    // Passes a 2xx answer; `status` absent means the answer was not HTTP.
    // `sent`: the secrets the request carried, masked in what the error says.
    static void check(std::optional<int> status, const QByteArray& body, const QStringList& sent);
    // The answer text of a chat-completions body.
    static QString content(const QByteArray& body);
    // The report in a model's answer (after any "</think>"): the whole text, its fenced block
    // or its first-to-last-brace slice, decoded strictly. Throws BridgeError::noReport.
    static ReEntryReport report(const QString& answer);

private:
    struct Answer {
        std::optional<int> status;
        QByteArray body;
    };
    QNetworkRequest request(const QString& path) const;
    Answer exchange(const QNetworkRequest& request, const QByteArray* postBody, std::stop_token stop) const;
    // The key and the header value it went out in, when the requests carry one.
    QStringList sentSecrets() const;

    QUrl m_base;
    std::optional<QString> m_apiKey;
    int m_timeoutSeconds;
    QString m_signature;
};

} // namespace tavrin
