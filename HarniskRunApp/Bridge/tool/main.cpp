// tavrin-bridge: one request to a running Tavrin's automation bridge, its answer on standard
// output. The socket is named by --socket or WIBBELT_BRIDGE_SOCKET.

#include "HarniskRunApp/Bridge/BridgeConnection.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

#include <cstdio>

using namespace tavrin;

namespace {

constexpr const char* usage = "usage: tavrin-bridge [--socket PATH] [--timeout SECONDS] REQUEST\n"
                              "  snapshot                          the state snapshot\n"
                              "  navigate ROUTE [NAME=VALUE ...]   go to a route\n"
                              "  action ACTION [NAME=VALUE ...]    run an action\n"
                              "  screenshot FILE.png               save a picture of the window\n"
                              "  explore [max=N] [allow=A,B] [deny=A,B] [target=ROUTE,ROUTE]\n"
                              "                                    ask for one exploration step\n"
                              "  topology | routes | actions | info | coverage\n"
                              "  watch                             print pushed events until interrupted\n";

// Hands the status back so that a caller can report and leave in one return statement. Status 2
// stands for a wrong command line, 1 for a failed connection, request or file.
int fail(const QString& text, int status)
{
    std::fprintf(stderr, "tavrin-bridge: %s\n", text.toLocal8Bit().constData());
    return status;
}

// Splits each word at its first equals sign, so "q=a=b" gives q the value "a=b" and "q=" gives it
// an empty one. When a name is repeated, the last value replaces the earlier ones.
QMap<QString, QString> parameters(const QStringList& words)
{
    QMap<QString, QString> out;
    for (const QString& word : words) {
        const qsizetype equals = word.indexOf(u'=');
        // Position 0 would mean an empty name and -1 no equals sign at all; such words are left
        // out.
        if (equals > 0)
            out.insert(word.left(equals), word.mid(equals + 1));
    }
    return out;
}

// Empty parts are skipped, so "A,,B" gives A and B, and an empty text gives an empty list.
std::vector<QString> names(const QString& list)
{
    const QStringList split = list.split(u',', Qt::SkipEmptyParts);
    return {split.begin(), split.end()};
}

// The exploration request of explore's NAME=VALUE words; absent when the limit is no number.
std::optional<UITopologyExploreRequest> exploration(const QMap<QString, QString>& words)
{
    UITopologyExploreRequest explore;
    if (words.contains(QStringLiteral("max"))) {
        // "max=5" sets the limit to 5, while "max=" or "max=ten" clears ok and gives up the whole
        // request. Without the word, the limit stays absent.
        bool ok = false;
        explore.maxActions = words.value(QStringLiteral("max")).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    // value() returns an empty text for a word that was not given, which names() turns into an
    // empty list.
    explore.allowActions = names(words.value(QStringLiteral("allow")));
    explore.denyActions = names(words.value(QStringLiteral("deny")));
    explore.targetRoutes = names(words.value(QStringLiteral("target")));
    return explore;
}

// The indented form already ends in a line break, so none is added.
void print(const QJsonObject& object)
{
    std::fputs(QJsonDocument(object).toJson(QJsonDocument::Indented).constData(), stdout);
}

// Exit status 1 when the answer is an error or reports success false.
int statusOf(const QJsonObject& answer)
{
    if (answer.value(QStringLiteral("answer")).toString() == QStringLiteral("error"))
        return 1;
    // A missing result, or one that is no object, such as a list, leaves the status at 0.
    const QJsonValue result = answer.value(QStringLiteral("result"));
    return result.isObject() && !result.toObject().value(QStringLiteral("success")).toBool() ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStringList words = QCoreApplication::arguments().mid(1);
    // The environment gives only the starting value; a --socket option read below replaces it.
    QString socket = QProcessEnvironment::systemEnvironment().value(QStringLiteral("WIBBELT_BRIDGE_SOCKET"));
    int timeoutMs = 120000;
    // Options come in pairs ahead of the request word. The size test guarantees that both
    // takeFirst() calls find a word. "--timeout 30" becomes 30000 milliseconds; without the option
    // the wait is two minutes.
    while (words.size() >= 2 && words.first().startsWith(QStringLiteral("--"))) {
        const QString option = words.takeFirst();
        const QString value = words.takeFirst();
        if (option == QStringLiteral("--socket"))
            socket = value;
        else if (option == QStringLiteral("--timeout"))
            timeoutMs = value.toInt() * 1000;
        else
            return fail(QStringLiteral("unknown option ") + option + QStringLiteral("\n") + QString::fromLatin1(usage),
                        2);
    }
    if (words.isEmpty() || socket.isEmpty())
        return fail(QString::fromLatin1(usage), 2);
    const QString kind = words.takeFirst();
    BridgeConnection connection(socket);
    if (!connection.connectToServer(5000))
        return fail(socket + QStringLiteral(": ") + connection.error(), 1);
    if (kind == QStringLiteral("watch")) {
        // An empty event only leads back to the connection test, so a quiet spell does not end the
        // watch; a lost connection does, with status 0.
        while (connection.connected()) {
            if (const auto event = connection.nextEvent(60000)) {
                print(*event);
                // Standard output is fully buffered when it goes to a pipe or file, so without the
                // flush a reader there would get events late.
                std::fflush(stdout);
            }
        }
        return 0;
    }
    QJsonObject request;
    // A kind matches only together with the words it needs: "navigate" without a route passes
    // every branch and ends at the usage text. The explore branch calls exploration() for that
    // kind alone, and a bad limit leaves it empty, which leads to the usage text as well. A
    // screenshot takes exactly one word, since words.first() later names its file.
    if (kind == QStringLiteral("navigate") && !words.isEmpty())
        request = BridgeConnection::navigateRequest(words.first(), parameters(words.mid(1)));
    else if (kind == QStringLiteral("action") && !words.isEmpty())
        request = BridgeConnection::actionRequest(words.first(), parameters(words.mid(1)));
    else if (const auto explore = kind == QStringLiteral("explore") ? exploration(parameters(words)) : std::nullopt)
        request = BridgeConnection::exploreRequest(*explore);
    else if (kind == QStringLiteral("screenshot") && words.size() == 1)
        request = BridgeConnection::plainRequest(kind);
    else if (QStringList{u"snapshot"_qs, u"topology"_qs, u"routes"_qs, u"actions"_qs, u"info"_qs, u"coverage"_qs}
                 .contains(kind))
        request = BridgeConnection::plainRequest(kind);
    else
        return fail(QString::fromLatin1(usage), 2);
    const std::optional<QJsonObject> answer = connection.request(request, timeoutMs);
    if (!answer)
        return fail(connection.error(), 1);
    if (kind == QStringLiteral("screenshot")) {
        // The picture arrives as base64 text. A missing member becomes an empty text and then
        // empty bytes, which the next test stops before the file is opened, so an existing file
        // keeps its content.
        const QByteArray png = QByteArray::fromBase64(answer->value(QStringLiteral("png")).toString().toLatin1());
        if (png.isEmpty())
            return fail(QStringLiteral("the application has no window to show"), 1);
        QFile file(words.first());
        // write() returns -1 on an error and may report fewer bytes than asked, so comparing with
        // the full size catches both.
        if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size())
            return fail(QStringLiteral("cannot write ") + words.first(), 1);
        std::printf("%s\n", qPrintable(words.first()));
        return 0;
    }
    print(*answer);
    return statusOf(*answer);
}
