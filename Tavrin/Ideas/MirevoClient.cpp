/*
 * Talks to the idea service in JSON through a transport handed in at construction. Each call
 * builds a body and goes through post, which turns transport errors and bad statuses into
 * MirevoFailure, so the callers only check the shape of a successful answer. Signing in takes
 * startDevice first, then token with its device code, repeated while it returns nothing; the
 * resulting token is then passed to me, tool and signOut. The client stores no token, so the
 * caller has to keep it.
 */
#include "Tavrin/Ideas/MirevoClient.h"

#include "Tavrin/Ideas/MirevoFailure.h"
#include "common/BlockingHttp.h"
#include "common/Locations.h"
#include "common/SecretMask.h"
#include "common/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace tavrin {

namespace {

// In seconds, as the live transport reads it.
constexpr int callTimeout = 60;
// Every answer is a small JSON object: an account, a device code, one tool's text.
constexpr qint64 answerCap = qint64(1) << 20;

// The most of the service's words a message shows, and of a name or code a page shows.
constexpr qsizetype wordsShown = 300;
// A longer name is cut, whereas a code or address over its limit is not: an overlong error code is
// replaced by a general one, and an overlong required field fails the call.
constexpr qsizetype nameShown = 100;
constexpr qsizetype codeLength = 64;
constexpr qsizetype addressLength = 2048;

// A short, masked excerpt of a service's text, the token the call carried masked too (a refusal
// may echo it).
QString shownText(const QString& text, const QString& token)
{
    return secretMask::excerpt(text, wordsShown, {token});
}

// The service's own words for a failure, when it gave any: an empty message tells the user nothing.
QString serviceText(const QJsonValue& message, const QString& otherwise, const QString& token)
{
    const QString text = message.isString() ? shownText(message.toString(), token) : QString();
    return text.isEmpty() ? otherwise : text;
}

// A body that is not JSON, or is an array, becomes an empty object. post can then still judge the
// status, and the callers see the fields as missing.
QJsonObject objectOf(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    return document.isObject() ? document.object() : QJsonObject();
}

// The account's name, else its address; absent when it has neither as a text.
std::optional<QString> nameOf(const QJsonObject& object)
{
    const QJsonValue name = object.value(QLatin1String("name"));
    // An empty name counts as missing and the address is tried next.
    if (name.isString() && !name.toString().isEmpty())
        return text::cut(name.toString(), nameShown);
    const QJsonValue email = object.value(QLatin1String("email"));
    if (email.isString())
        return text::cut(email.toString(), nameShown);
    return std::nullopt;
}

// Refuses an overlong value instead of cutting it, since a shortened token, code or address would
// no longer work.
QString requiredString(const QJsonObject& object, const char* key, qsizetype longest = addressLength)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString() || value.toString().size() > longest)
        throw MirevoFailure::unexpectedAnswer();
    return value.toString();
}

} // namespace

MirevoClient::MirevoClient(QString endpoint, MirevoTransport transport)
    : m_endpoint(std::move(endpoint)), m_transport(std::move(transport))
{
}

QString MirevoClient::defaultEndpoint()
{
    return QStringLiteral("https://mirevo.app");
}

// The release bundle ignores the environment altogether. Elsewhere the variable counts only if it
// names this machine; a remote address falls back to the default without an error.
QString MirevoClient::endpoint(const QMap<QString, QString>& environment, const std::optional<QString>& bundle)
{
    if (bundle == locations::releaseBundleIdentifier())
        return defaultEndpoint();
    const auto given = environment.constFind(QStringLiteral("BRUMMHOLT_MIREVO_URL"));
    if (given == environment.constEnd() || !isLocal(*given))
        return defaultEndpoint();
    QString address = *given;
    while (address.startsWith(u'/'))
        address.remove(0, 1);
    // The paths begin with a slash, so a trailing one left here would turn "/cli/me" into
    // "//cli/me".
    while (address.endsWith(u'/'))
        address.chop(1);
    return address;
}

// Reads the environment anew at each call and passes on just the one variable, leaving the
// decision to endpoint, which depends on nothing but its arguments and the fixed release
// identifier.
QString MirevoClient::endpointNow()
{
    QMap<QString, QString> environment;
    const QProcessEnvironment process = QProcessEnvironment::systemEnvironment();
    if (process.contains(QStringLiteral("BRUMMHOLT_MIREVO_URL")))
        environment.insert(QStringLiteral("BRUMMHOLT_MIREVO_URL"),
                           process.value(QStringLiteral("BRUMMHOLT_MIREVO_URL")));
    return endpoint(environment, locations::bundleIdentifier());
}

bool MirevoClient::isLocal(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("http"))
        return false;
    // Compares the whole parsed host, so a name that merely begins with "localhost" does not pass.
    // Other loopback forms such as ::1 are refused too.
    return url.host() == QLatin1String("localhost") || url.host() == QLatin1String("127.0.0.1");
}

MirevoTransport MirevoClient::live()
{
    // The exchange blocks the calling thread until it is answered or times out.
    return [](const MirevoCall& call) {
        QNetworkRequest request(call.url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        const BlockingHttp::Answer answer = BlockingHttp::exchange(
            request, std::optional<QByteArray>(call.body), {std::chrono::seconds(call.timeoutSeconds), answerCap}, {});
        // An answer that came but cannot be read (past its cap, compressed, garbled) is the
        // service's, unexpected (status 0); one that never came did not reach it.
        const bool unreadable = answer.tooLarge || answer.error == QNetworkReply::ProtocolFailure;
        // A refused connection has an error and no status, so it throws and post reports the
        // service as unreachable. A 500 has a status, so it is returned for post to judge.
        if (!unreadable && (answer.timedOut || (!answer.status && answer.error != QNetworkReply::NoError)))
            throw std::runtime_error(answer.errorText.toStdString());
        // A missing status becomes 0, which post refuses as outside 2xx.
        return MirevoReply{answer.body, answer.status.value_or(0)};
    };
}

QJsonObject MirevoClient::post(const QString& path, const QJsonObject& body, int timeoutSeconds) const
{
    const QUrl url(m_endpoint + path, QUrl::StrictMode);
    // A relative or hostless address fails here, before the transport is called.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        throw MirevoFailure(0, QStringLiteral("ERR_NETWORK"), QStringLiteral("The Mirevo address is not valid."));
    MirevoReply reply;
    try {
        // Whatever standard exception the transport throws becomes the same unreachable failure;
        // its own text is dropped.
        reply = m_transport(MirevoCall{url, QJsonDocument(body).toJson(QJsonDocument::Compact), timeoutSeconds});
    } catch (const std::exception&) {
        throw MirevoFailure::unreachable();
    }
    const QJsonObject answer = objectOf(reply.body);
    // Comes before the general check below so that the service's own code and words survive. A 400
    // with the error "ERR_CLI_PENDING" keeps that code, which token depends on; without a usable
    // code it becomes "ERR_SERVER". The token is taken from the request body so that it can be
    // masked in the message.
    if (reply.status > 399) {
        const QJsonValue code = answer.value(QLatin1String("error"));
        const QJsonValue message = answer.value(QLatin1String("message"));
        throw MirevoFailure(
            reply.status,
            code.isString() && code.toString().size() <= codeLength ? code.toString() : QStringLiteral("ERR_SERVER"),
            serviceText(message,
                        QStringLiteral("Mirevo answered with an error (%1). Try again later.").arg(reply.status),
                        body.value(QLatin1String("token")).toString()));
    }
    // A redirect, an answer that is not HTTP or any other status outside 2xx did not do what
    // was asked: an upload that did not land is no success, nor a sign-out answered by a 302.
    if (reply.status < 200 || reply.status > 299)
        throw MirevoFailure(reply.status, QStringLiteral("ERR_ANSWER"),
                            QStringLiteral("Mirevo answered unexpectedly. Try again."));
    return answer;
}

MirevoDevice MirevoClient::startDevice(const QString& label) const
{
    const QJsonObject answer = post(QStringLiteral("/cli/device"), {{QStringLiteral("label"), label}}, callTimeout);
    MirevoDevice device;
    device.deviceCode = requiredString(answer, "device_code");
    device.userCode = requiredString(answer, "user_code", codeLength);
    // The complete address is preferred. If the key is present but its value is unusable the call
    // fails; it does not fall back to the plain one.
    device.url = answer.contains(QLatin1String("verification_uri_complete"))
        ? requiredString(answer, "verification_uri_complete")
        : requiredString(answer, "verification_uri");
    const QJsonValue interval = answer.value(QLatin1String("interval"));
    const QJsonValue expires = answer.value(QLatin1String("expires_in"));
    // toInt gives 0 for a number with a fraction, so 2.5 does not equal it and is rejected. An
    // interval of 5 is taken, while 2.5, the text "5" or a missing value gives 3.
    const auto whole = [](const QJsonValue& value) { return value.isDouble() && value.toDouble() == value.toInt(); };
    device.interval = whole(interval) ? interval.toInt() : 3;
    device.expiresIn = whole(expires) ? expires.toInt() : 600;
    return device;
}

// Returns nothing while the user has not yet confirmed the code, which means ask again later;
// other failures are thrown on.
std::optional<std::pair<QString, QString>> MirevoClient::token(const QString& deviceCode) const
{
    QJsonObject answer;
    try {
        answer = post(QStringLiteral("/cli/token"), {{QStringLiteral("device_code"), deviceCode}}, callTimeout);
    } catch (const MirevoFailure& failure) {
        if (failure.code() == QLatin1String("ERR_CLI_PENDING"))
            return std::nullopt;
        throw;
    }
    const QString token = requiredString(answer, "token");
    const QJsonValue user = answer.value(QLatin1String("user"));
    // A missing or nameless user does not spoil the sign-in: the token is returned with an empty
    // name.
    return std::pair{token, user.isObject() ? nameOf(user.toObject()).value_or(QString()) : QString()};
}

QString MirevoClient::me(const QString& token) const
{
    // An answer without the account (a page in between, a body of another shape) checked nothing.
    const std::optional<QString> name = nameOf(
        post(QStringLiteral("/cli/me"), {{QStringLiteral("token"), token}}, callTimeout));
    if (!name)
        throw MirevoFailure::unexpectedAnswer();
    return *name;
}

// The answer's content is not looked at; returning without an exception is the sign of success.
void MirevoClient::signOut(const QString& token) const
{
    post(QStringLiteral("/cli/logout"), {{QStringLiteral("token"), token}}, callTimeout);
}

// Sends one JSON-RPC call with the token beside the message, not inside it. A refusal can arrive
// at three levels: as an HTTP status, which post handles, as an RPC error, or as a result marked
// as an error. The last two come with a successful status and are given 200 in the failure.
QString MirevoClient::tool(const QString& name, const QJsonObject& arguments, const QString& token) const
{
    const QJsonObject message{
        {QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
        {QStringLiteral("id"), 1},
        {QStringLiteral("method"), QStringLiteral("tools/call")},
        {QStringLiteral("params"),
         QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("arguments"), arguments}}},
    };
    const QJsonObject answer = post(QStringLiteral("/cli/mcp"),
                                    {{QStringLiteral("token"), token}, {QStringLiteral("message"), message}},
                                    callTimeout);
    const QJsonValue error = answer.value(QLatin1String("error"));
    if (error.isObject()) {
        const QJsonValue text = error.toObject().value(QLatin1String("message"));
        throw MirevoFailure(200, QStringLiteral("ERR_RPC"),
                            serviceText(text, QStringLiteral("Mirevo refused the request."), token));
    }
    const QJsonValue result = answer.value(QLatin1String("result"));
    if (!result.isObject())
        throw MirevoFailure::unexpectedAnswer();
    const QJsonObject resultObject = result.toObject();
    // Content that is missing or not an array reads as empty, so a successful result without text
    // returns an empty string and does not fail.
    const QJsonArray content = resultObject.value(QLatin1String("content")).toArray();
    const QString text = content.isEmpty() ? QString()
                                           : content.first().toObject().value(QLatin1String("text")).toString();
    // Only a JSON true counts; an absent flag or the text "true" is taken as success.
    if (resultObject.value(QLatin1String("isError")) == QJsonValue(true)) {
        // The refusal is recognised by the field name in its text, and the user gets advice in
        // place of the raw message.
        if (text.contains(QLatin1String("request.role")))
            throw MirevoFailure(
                200, QStringLiteral("ERR_ROLE"),
                QStringLiteral("Mirevo does not take this role yet. Under Looking For, choose one from the list."));
        const QString shown = shownText(text, token);
        throw MirevoFailure(200, QStringLiteral("ERR_TOOL"),
                            shown.isEmpty() ? QStringLiteral("Mirevo refused the request.") : shown);
    }
    return text;
}

// Returns the first match in the text. The address ends right after "/edit", so a full stop behind
// it is left out, and a path ending in "/editor" does not match because of the word boundary.
std::optional<QString> MirevoClient::editUrl(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(https?://\S*/edit\b)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(0);
}

} // namespace tavrin
