/*
 * Sends chat and model-list requests over HTTP to an endpoint that speaks the OpenAI format, and
 * turns the replies into text or a report. The constructor settles the base address and whether
 * the key may be sent at all; every request is then built from those two. A call runs through
 * request, exchange and check before its body is parsed, so transport failures, HTTP errors and
 * unusable answers surface as different exceptions. Secrets are masked in the prompt on the way
 * out, and the key again in error texts and chat answers on the way back. Capabilities, demand
 * verdicts and audits come back empty without any request.
 */
#include "Tavrin/AI/OpenAICompatibleBridge.h"

#include "Tavrin/AI/AnalysisPrompt.h"
#include "Tavrin/AI/JSONRepair.h"
#include "Tavrin/Records/Report/ReEntryReport.h"
#include "common/BlockingHttp.h"
#include "common/Cancelled.h"
#include "common/Json.h"
#include "common/SecretMask.h"
#include "common/Text.h"
#include "common/Utf8.h"

#include <QHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace tavrin {

namespace {

// A model list or one chat answer of at most 8,192 tokens is far smaller.
constexpr qint64 answerCap = qint64(8) << 20;

// Bytes that are not valid UTF-8 give an empty string, so an HTTP error with a binary body still
// reports its status.
QString utf8OrEmpty(const QByteArray& bytes)
{
    return utf8::decode(bytes).value_or(QString());
}

} // namespace

// MARK: errors

OpenAICompatibleBridge::BridgeError::BridgeError(Kind kind, const QString& description, int status, QString body)
    : std::runtime_error(description.toStdString()), m_kind(kind), m_status(status), m_body(std::move(body))
{
}

OpenAICompatibleBridge::BridgeError OpenAICompatibleBridge::BridgeError::http(int status, const QString& body)
{
    // The message shows at most 160 graphemes, while the error object keeps the body as passed in.
    // With the 300 that check allows, the stored body can be longer than the one shown.
    return BridgeError(
        Kind::http, QStringLiteral("AI endpoint answered HTTP %1: %2").arg(status).arg(text::graphemePrefix(body, 160)),
        status, body);
}

OpenAICompatibleBridge::BridgeError OpenAICompatibleBridge::BridgeError::invalidEndpoint()
{
    return BridgeError(Kind::invalidEndpoint, QStringLiteral("The AI endpoint address is not a valid URL."));
}

OpenAICompatibleBridge::BridgeError OpenAICompatibleBridge::BridgeError::noContent()
{
    return BridgeError(Kind::noContent, QStringLiteral("The AI endpoint sent no answer."));
}

OpenAICompatibleBridge::BridgeError OpenAICompatibleBridge::BridgeError::thinkingOnly()
{
    return BridgeError(Kind::thinkingOnly,
                       QStringLiteral("The model only thought and ran out of room before answering — pick a "
                                      "non-thinking model or a larger context."));
}

OpenAICompatibleBridge::BridgeError OpenAICompatibleBridge::BridgeError::noReport()
{
    return BridgeError(Kind::noReport,
                       QStringLiteral("The model answered, but not with the report format Tavrin needs — try a "
                                      "larger or instruction-tuned model."));
}

bool OpenAICompatibleBridge::BridgeError::operator==(const BridgeError& other) const
{
    if (m_kind != other.m_kind)
        return false;
    // Status and body tell apart only HTTP errors; for the other kinds the kind alone settles
    // equality.
    return m_kind != Kind::http || (m_status == other.m_status && m_body == other.m_body);
}

// MARK: addresses

std::optional<QUrl> OpenAICompatibleBridge::normalized(const QString& address)
{
    QString text = address.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (!text.contains(QStringLiteral("://")))
        text.prepend(QStringLiteral("http://"));
    // A full request address is cut back to its base, because request() appends the same endings
    // itself.
    if (text.endsWith(QStringLiteral("/chat/completions")))
        text.chop(int(QStringLiteral("/chat/completions").size()));
    if (text.endsWith(QStringLiteral("/models")))
        text.chop(int(QStringLiteral("/models").size()));
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    // The scheme counts as written: "HTTP://" is refused although URLs ignore its case.
    if (!text.startsWith(QStringLiteral("http://")) && !text.startsWith(QStringLiteral("https://")))
        return std::nullopt;
    // Strict mode rejects malformed characters instead of repairing them. The host is tested
    // separately, since a URL can parse without one.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

bool OpenAICompatibleBridge::mayCarryKey(const QUrl& url)
{
    // QUrl stores the scheme in lower case, so a plain comparison is enough.
    if (url.scheme() == QStringLiteral("https"))
        return true;
    // Plain http only to this machine: anywhere else the key would cross the network in clear.
    const QString host = url.host().toLower();
    if (host == QStringLiteral("localhost"))
        return true;
    // An IPv6 literal may be written in brackets, which QHostAddress does not parse, so "[::1]" is
    // reduced to "::1".
    QString literal = host;
    if (literal.startsWith(QLatin1Char('[')) && literal.endsWith(QLatin1Char(']')))
        literal = literal.mid(1, literal.size() - 2);
    const QHostAddress address(literal);
    return !address.isNull() && address.isLoopback();
}

QString OpenAICompatibleBridge::signature(const QString& baseURL, const QString& model,
                                          const std::optional<QString>& apiKey)
{
    const auto url = normalized(baseURL);
    const bool hasKey = apiKey && !apiKey->isEmpty();
    return (url ? url->toString() : QString()) + QLatin1Char('|') + model + QLatin1Char('|')
        + (hasKey ? QString::number(qHash(*apiKey)) : QStringLiteral("0"));
}

// MARK: construction

OpenAICompatibleBridge::OpenAICompatibleBridge(const QString& baseURL, const std::optional<QString>& apiKey,
                                               const QString& model, int timeoutSeconds)
    : m_timeoutSeconds(timeoutSeconds)
{
    const auto url = normalized(baseURL);
    if (!url)
        throw BridgeError::invalidEndpoint();
    m_base = *url;
    // A key that may not travel to this address is dropped without an error, and requests then go
    // out with no Authorization header.
    if (apiKey && !apiKey->isEmpty() && mayCarryKey(m_base))
        m_apiKey = apiKey;
    // Built from the arguments, not from the key that was kept, so a changed key changes the
    // signature even where it is withheld.
    m_signature = signature(baseURL, model, apiKey);
}

// MARK: requests

QNetworkRequest OpenAICompatibleBridge::request(const QString& path) const
{
    QUrl url = m_base;
    // The base path has no trailing slash, so "/v1" and "models" give "/v1/models", and an empty
    // path gives "/models".
    url.setPath(url.path() + QLatin1Char('/') + path);
    QNetworkRequest request(url);
    // Qt takes milliseconds here and aborts when no data moves for that long; it does not bound
    // the whole exchange.
    request.setTransferTimeout(m_timeoutSeconds * 1000);
    if (m_apiKey) {
        request.setRawHeader("Authorization", "Bearer " + m_apiKey->toUtf8());
        // The key must not follow a redirect to another host, port or scheme.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    }
    return request;
}

OpenAICompatibleBridge::Answer OpenAICompatibleBridge::exchange(const QNetworkRequest& request,
                                                                const QByteArray* postBody, std::stop_token stop) const
{
    const auto body = postBody ? std::optional<QByteArray>(*postBody) : std::nullopt;
    // The overall limit is twice the idle one: with 60 seconds set, a reply may pause for up to 60
    // and take up to 120 in total. This catches an endpoint that keeps trickling data.
    const BlockingHttp::Answer answer = BlockingHttp::exchange(
        request, body, {std::chrono::seconds(2 * m_timeoutSeconds), answerCap}, std::move(stop));
    // A status outranks any transport error: once the server has answered, check() judges the
    // reply.
    if (answer.status)
        return {answer.status, answer.body};
    // Qt reports its own idle timeout as a cancelled operation, so both limits end here. The
    // message names the one that was hit, for example 120 seconds overall or 60 idle.
    if (answer.timedOut || answer.error == QNetworkReply::OperationCanceledError)
        throw TransportError(QStringLiteral("The AI endpoint did not answer within %1 s.")
                                 .arg(answer.timedOut ? 2 * m_timeoutSeconds : m_timeoutSeconds)
                                 .toStdString());
    // Network error texts can quote parts of the request, so the key is masked before they become
    // an exception.
    if (answer.error != QNetworkReply::NoError)
        throw TransportError(secretMask::masked(answer.errorText, sentSecrets()).toStdString());
    return {answer.status, answer.body};
}

QStringList OpenAICompatibleBridge::sentSecrets() const
{
    if (!m_apiKey)
        return {};
    // Both the header value and the bare key are listed, because a reply may echo either one.
    return {QStringLiteral("Bearer ") + *m_apiKey, *m_apiKey};
}

QStringList OpenAICompatibleBridge::models(std::stop_token stop) const
{
    const Answer answer = exchange(request(QStringLiteral("models")), nullptr, stop);
    // Checked before parsing, so that an HTML error page is reported with its HTTP status and not
    // as broken JSON.
    check(answer.status, answer.body, sentSecrets());
    const QJsonValue document = json::parseValue(answer.body);
    QStringList ids;
    // A missing or wrongly typed "data" converts to an empty array, so the result is an empty list
    // and not an error.
    const QJsonValue data = document.toObject().value(QStringLiteral("data"));
    for (const QJsonValue& element : data.toArray()) {
        const QJsonValue id = element.toObject().value(QStringLiteral("id"));
        // Entries without a text id are skipped; the others keep the server's order.
        if (id.isString())
            ids << id.toString();
    }
    return ids;
}

QString OpenAICompatibleBridge::chat(const QString& prompt, const QString& model, std::stop_token stop) const
{
    QNetworkRequest chatRequest = request(QStringLiteral("chat/completions"));
    chatRequest.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // The whole prompt goes as a single user message, with no earlier turns, so each call stands
    // alone.
    const QJsonObject message{{QStringLiteral("role"), QStringLiteral("user")},
                              {QStringLiteral("content"), secretMask::masked(prompt)}};
    // Streaming is off because content() expects one complete JSON document. The token limit
    // covers the whole generation, so a model that reasons at length can use it up before
    // answering.
    const QJsonObject body{{QStringLiteral("model"), model},
                           {QStringLiteral("messages"), QJsonArray{message}},
                           {QStringLiteral("temperature"), 0.3},
                           {QStringLiteral("max_tokens"), 8192},
                           {QStringLiteral("stream"), false}};
    const QByteArray payload = json::compact(body);
    const Answer answer = exchange(chatRequest, &payload, stop);
    check(answer.status, answer.body, sentSecrets());
    // What the answer says goes into records and the log: the key it may echo never does.
    return secretMask::maskedKnown(content(answer.body), sentSecrets());
}

void OpenAICompatibleBridge::check(std::optional<int> status, const QByteArray& body, const QStringList& sent)
{
    // Without a status there is no reply to judge; it is reported as an HTTP error with status 0.
    if (!status)
        throw BridgeError::http(0, QStringLiteral("no HTTP response"));
    if (*status >= 200 && *status <= 299)
        return;
    // An error body may echo the request, its Authorization header among it.
    throw BridgeError::http(*status, text::graphemePrefix(secretMask::maskedHead(utf8OrEmpty(body), 300, sent), 300));
}

QString OpenAICompatibleBridge::content(const QByteArray& body)
{
    const QJsonValue document = json::parseValue(body);
    const QJsonValue choices = document.toObject().value(QStringLiteral("choices"));
    // Only the first choice is read. The tests run from left to right, so first() is never called
    // on an empty array.
    if (!choices.isArray() || choices.toArray().isEmpty() || !choices.toArray().first().isObject())
        throw BridgeError::noContent();
    const QJsonValue message = choices.toArray().first().toObject().value(QStringLiteral("message"));
    if (!message.isObject())
        throw BridgeError::noContent();
    const QJsonObject fields = message.toObject();
    const QJsonValue text = fields.value(QStringLiteral("content"));
    // Text made of white space alone counts as no answer and falls through to the reasoning test.
    if (text.isString() && !text.toString().trimmed().isEmpty())
        return text.toString().trimmed();
    // Servers differ in the name of this field, so the second is tried when the first holds no
    // string.
    QJsonValue reasoning = fields.value(QStringLiteral("reasoning_content"));
    if (!reasoning.isString())
        reasoning = fields.value(QStringLiteral("reasoning"));
    // Empty content beside filled reasoning means the model stopped before answering. That gets
    // its own error because another model or more room can help, while noContent() says only that
    // nothing came.
    if (reasoning.isString() && !reasoning.toString().isEmpty())
        throw BridgeError::thinkingOnly();
    throw BridgeError::noContent();
}

ReEntryReport OpenAICompatibleBridge::report(const QString& answer)
{
    // Everything through the first closing tag is dropped, since braces in the reasoning would
    // widen the brace span and spoil decoding. In "<think>{a}</think>{b}" only "{b}" is kept;
    // without the tag the whole answer is.
    const qsizetype thinkEnd = answer.indexOf(QStringLiteral("</think>"));
    const QString kept = thinkEnd < 0 ? answer : answer.mid(thinkEnd + int(QStringLiteral("</think>").size()));
    if (auto decoded = JSONRepair::decodeWrapped<ReEntryReport>(kept))
        return *decoded;
    throw BridgeError::noReport();
}

// MARK: provider

ReEntryReport OpenAICompatibleBridge::analyze(const AnalysisInput& input, const QString& model, bool,
                                              std::stop_token stop)
{
    // The endpoint cannot read the project: always the fast prompt with the gathered context.
    return report(chat(AnalysisPrompt::fast(input), model, stop));
}

QString OpenAICompatibleBridge::complete(const QString& prompt, const QString& model, std::stop_token stop)
{
    // The address and key belong to the instance, but the model is chosen per call and need not be
    // the one in the signature.
    return chat(prompt, model, stop);
}

QString OpenAICompatibleBridge::research(const QString& prompt, const QString& model, std::stop_token stop)
{
    // The request offers the model no search tool, so research is an ordinary chat answer.
    return chat(prompt, model, stop);
}

std::vector<Capability> OpenAICompatibleBridge::capabilities(const QString&, const QString&, std::stop_token)
{
    return {};
}

std::optional<DemandVerdict> OpenAICompatibleBridge::demandVerdict(const QString&, const std::optional<QString>&,
                                                                   const QString&, std::stop_token)
{
    // Absent at once, with no request sent; callers must treat this as no verdict and not as a
    // failure.
    return std::nullopt;
}

std::optional<ImplementationAudit> OpenAICompatibleBridge::implementationAudit(const QString&, const QString&,
                                                                               std::stop_token)
{
    // An audit needs the project's files, and a chat request carries only the prompt's text.
    return std::nullopt;
}

} // namespace tavrin
