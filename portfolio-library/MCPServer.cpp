/*
 * Serves JSON-RPC requests, one per line, from an input stream and writes one line per answer to a
 * descriptor. The run loop cuts the input into lines under a size cap, handle parses a line and
 * picks the method, and callTool passes tool calls on to RorarodorTools. Replies go through
 * serialise, which refuses what a client could not read back, so handle keeps simpler replies to
 * fall back on. The name a client gives in initialize is kept and goes along with its later tool
 * calls. Requests are worked off one at a time, in the order they arrive.
 */
#include "portfolio-library/MCPServer.h"

#include "common/BoundedLines.h"
#include "common/Json.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <unistd.h>

namespace tavrin {

namespace {

const QString instructions = QStringLiteral(
    "Tavrin knows the whole portfolio (every repo in the watch folders with its .wibbelt) and in the sharpening loop "
    "answers “which project do we sharpen next, and where does each one stand?”. At the start: next_candidates or "
    "get_project. At the end of every round (Brisolde or QuillonKit): record_rorarodor with the five values, so the "
    "round is in the project’s .wibbelt. Ratings are AI estimates; overall_gem_score is not the value of an idea — "
    "impact is.");

void writeAll(int descriptor, const QByteArray& data)
{
    // One write may take only part of the data: if 60 of 100 bytes go out, the next call offers
    // the remaining 40. A call interrupted by a signal is simply repeated.
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(descriptor, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // the client closed the pipe; the next read ends the loop
        done += n;
    }
}

QJsonObject errorObject(int code, const QString& message)
{
    return {{QStringLiteral("code"), code}, {QStringLiteral("message"), message}};
}

// The member is "result" or "error", so a reply carries exactly one of the two.
QJsonObject response(const QJsonValue& id, const QString& member, const QJsonValue& content)
{
    return {{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), id}, {member, content}};
}

// Qt's writer never refuses, but it would put out texts with unpaired surrogates and
// non-finite numbers as something the client cannot read back; such a response counts as
// unserialisable.
bool serialisable(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString().isValidUtf16();
    case QJsonValue::Double:
        return std::isfinite(value.toDouble());
    case QJsonValue::Array:
        // One bad element at any depth refuses the whole message; nothing is left out or replaced.
        for (const QJsonValue& element : value.toArray()) {
            if (!serialisable(element))
                return false;
        }
        return true;
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Keys are texts too and can hold unpaired surrogates just as values can.
            if (!it.key().isValidUtf16() || !serialisable(it.value()))
                return false;
        }
        return true;
    }
    default:
        return true;
    }
}

// Reads from `input` into `piece` up to and with the next line feed, or until `piece` is full;
// 0 at the end of the input.
qsizetype readPiece(std::FILE* input, QByteArray& piece)
{
    // The size of `piece` is the room to fill and is never changed here, so only the bytes below
    // the returned length belong to this read; those after it are left from earlier ones.
    char* bytes = piece.data();
    qsizetype length = 0;
    while (length < piece.size()) {
        // Kept as an int so that the byte 0xFF stays distinct from EOF. The call takes no lock on
        // the stream, so no other thread may use it meanwhile. A read error also gives EOF and
        // ends the input.
        const int c = ::getc_unlocked(input);
        if (c == EOF)
            break;
        bytes[length++] = char(c);
        if (c == '\n')
            break;
    }
    return length;
}

// Absent when the message cannot be written faithfully; the caller then has to choose another
// answer.
std::optional<QByteArray> serialise(const QJsonObject& message)
{
    if (!serialisable(message))
        return std::nullopt;
    return json::compact(message);
}

} // namespace

const QString MCPServer::name = QStringLiteral("brummholt");
const QString MCPServer::latestProtocol = QStringLiteral("2025-11-25");

const QSet<QString>& MCPServer::supportedProtocols()
{
    static const QSet<QString> versions{QStringLiteral("2024-11-05"), QStringLiteral("2025-03-26"),
                                        QStringLiteral("2025-06-18"), QStringLiteral("2025-11-25")};
    return versions;
}

MCPServer::MCPServer(RorarodorTools tools, QString version) : m_tools(std::move(tools)), m_version(std::move(version))
{
}

// Goes to standard error, apart from the descriptor the replies are written to, because a log line
// among them would break the client's parsing.
void MCPServer::log(const QString& message)
{
    writeAll(2, (QStringLiteral("[brummholt-mcp] ") + message + QLatin1Char('\n')).toUtf8());
}

void MCPServer::run(std::FILE* input, int outputDescriptor)
{
    BoundedLines lines(maxRequestLine + 1); // a "\r" before the line feed is not counted
    // Counts the dropped lines already answered; compared with the running total in `lines`, it
    // gives each dropped line exactly one answer.
    qint64 answeredDrops = 0;
    const auto serve = [&](QByteArrayView bytes) {
        QByteArray line = bytes.toByteArray();
        if (line.endsWith('\r'))
            line.chop(1);
        // This is also true of an empty line, so empty and blank lines get no answer at all.
        if (std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; }))
            return;
        // The buffer allows one byte more than the cap for a "\r", so a line without one can get
        // here a byte too long; it is refused at this point.
        const std::optional<QByteArray> answer = line.size() > maxRequestLine ? tooLong() : handle(line);
        if (answer)
            writeAll(outputDescriptor, *answer + '\n');
    };
    // A request that passed the cap has no id that can be known: it is answered as unreadable.
    const auto answerDrops = [&] {
        for (; answeredDrops < lines.dropped(); ++answeredDrops)
            writeAll(outputDescriptor, *tooLong() + '\n');
    };
    // Sets the size of a piece, not of a request: a line of 150 KiB comes in three pieces of 64,
    // 64 and 22 KiB, which `lines` puts together.
    QByteArray piece(qsizetype(64 * 1024), Qt::Uninitialized);
    while (true) {
        // Up to the next line feed, so that a request is answered as soon as its line is there.
        const qsizetype length = readPiece(input, piece);
        if (length == 0)
            break;
        lines.feed(QByteArrayView(piece.constData(), length), serve);
        // A piece holds at most one line feed, at its end, so answering drops here keeps the
        // answers in the order of the requests. In the middle of a line the answer waits until the
        // line is over.
        if (piece.at(length - 1) == '\n')
            answerDrops();
    }
    // The input may end without a line feed; its last request is still served, and a drop not yet
    // answered follows after it.
    if (const std::optional<QByteArray> last = lines.finish())
        serve(*last);
    answerDrops();
}

std::optional<QByteArray> MCPServer::tooLong()
{
    // The shift turns bytes into whole MiB: 4,194,304 >> 20 gives 4.
    return serialise(response(
        QJsonValue::Null, QStringLiteral("error"),
        errorObject(-32700, QStringLiteral("Parse error: request line longer than %1 MiB").arg(maxRequestLine >> 20))));
}

std::optional<QByteArray> MCPServer::handle(const QByteArray& line)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
    // Only an object is accepted, so an array of several requests gets this error as well. The id
    // is null since none could be read.
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return serialise(
            response(QJsonValue::Null, QStringLiteral("error"), errorObject(-32700, QStringLiteral("Parse error"))));
    const QJsonObject message = document.object();
    // Tests for the key and not its value: "id": null still counts as a request and is answered.
    const bool hasId = message.contains(QStringLiteral("id"));
    const QJsonValue id = message.value(QStringLiteral("id"));
    const QJsonValue method = message.value(QStringLiteral("method"));
    if (!method.isString()) {
        if (!hasId)
            return std::nullopt;
        return serialise(response(id, QStringLiteral("error"), errorObject(-32600, QStringLiteral("Invalid Request"))));
    }
    if (!hasId)
        return std::nullopt; // a notification: nothing is done, whatever the method
    const QJsonValue paramsValue = message.value(QStringLiteral("params"));
    // Missing params, or params of another type, are treated as an empty object; each method then
    // deals with the absent members itself.
    const QJsonObject params = paramsValue.isObject() ? paramsValue.toObject() : QJsonObject();

    const QString name = method.toString();
    QJsonObject reply;
    if (name == QStringLiteral("initialize")) {
        reply = response(id, QStringLiteral("result"), initialize(params));
    } else if (name == QStringLiteral("ping")) {
        reply = response(id, QStringLiteral("result"), QJsonObject());
    } else if (name == QStringLiteral("tools/list")) {
        reply = response(id, QStringLiteral("result"),
                         QJsonObject{{QStringLiteral("tools"), RorarodorTools::definitions()}});
    } else if (name == QStringLiteral("tools/call")) {
        // Filled only when the call could not be passed to a tool, so an empty object afterwards
        // means `result` is the answer.
        QJsonObject error;
        const QJsonValue result = callTool(params, error);
        reply = error.isEmpty() ? response(id, QStringLiteral("result"), result)
                                : response(id, QStringLiteral("error"), error);
    } else {
        reply = response(id, QStringLiteral("error"), errorObject(-32601, QStringLiteral("Method not found: ") + name));
    }
    if (auto line = serialise(reply))
        return line;
    // The agent waits for an answer to every id: tell it the request failed rather than stay silent.
    const QJsonObject internal = errorObject(-32603, QStringLiteral("Internal error"));
    if (auto line = serialise(response(id, QStringLiteral("error"), internal)))
        return line;
    // Reached when even the short error cannot be written, which leaves the id as the cause, for
    // example a text with an unpaired surrogate. With a null id the answer can go out.
    return serialise(response(QJsonValue::Null, QStringLiteral("error"), internal));
}

QJsonObject MCPServer::initialize(const QJsonObject& params)
{
    const QJsonValue requested = params.value(QStringLiteral("protocolVersion"));
    const QJsonValue clientInfo = params.value(QStringLiteral("clientInfo"));
    const QJsonValue clientName = clientInfo.toObject().value(QStringLiteral("name"));
    // Each initialize sets the name anew, so one without a text name clears what an earlier one
    // left.
    m_clientName = clientInfo.isObject() && clientName.isString() ? std::optional<QString>(clientName.toString())
                                                                  : std::nullopt;
    // A supported version is echoed back; an unknown, missing or non-text one is answered with
    // latestProtocol, and the client has to decide whether it can go on.
    const bool supported = requested.isString() && supportedProtocols().contains(requested.toString());
    return QJsonObject{
        {QStringLiteral("protocolVersion"), supported ? requested.toString() : latestProtocol},
        {QStringLiteral("capabilities"),
         QJsonObject{{QStringLiteral("tools"), QJsonObject{{QStringLiteral("listChanged"), false}}}}},
        {QStringLiteral("serverInfo"),
         QJsonObject{{QStringLiteral("name"), name},
                     {QStringLiteral("title"), QStringLiteral("Tavrin")},
                     {QStringLiteral("version"), m_version}}},
        {QStringLiteral("instructions"), instructions},
    };
}

// Keeps two kinds of failure apart: a missing or unknown tool name fills `error` and becomes a
// JSON-RPC error, while a failure reported by the tool itself is a normal result with "isError"
// set, its text there for the agent to read.
QJsonValue MCPServer::callTool(const QJsonObject& params, QJsonObject& error)
{
    const QJsonValue toolName = params.value(QStringLiteral("name"));
    if (!toolName.isString()) {
        error = errorObject(-32602, QStringLiteral("tools/call without name"));
        return {};
    }
    const QString name = toolName.toString();
    // The same catalogue answers tools/list, so a tool can be called exactly when it is listed.
    const QJsonArray& catalogue = RorarodorTools::definitions();
    const bool known = std::any_of(catalogue.begin(), catalogue.end(), [&](const QJsonValue& definition) {
        return definition.toObject().value(QStringLiteral("name")).toString() == name;
    });
    if (!known) {
        error = errorObject(-32602, QStringLiteral("Unknown tool: ") + name);
        return {};
    }
    const QJsonValue arguments = params.value(QStringLiteral("arguments"));
    const RorarodorTools::Result result = m_tools.call(
        name, arguments.isObject() ? arguments.toObject() : QJsonObject(), m_clientName);
    return QJsonObject{
        {QStringLiteral("content"),
         QJsonArray{
             QJsonObject{{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), result.text}}}},
        {QStringLiteral("isError"), result.isError},
    };
}

} // namespace tavrin
