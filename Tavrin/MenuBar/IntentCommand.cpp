/*
 * Turns a command-line flag into one blocking D-Bus call to the running application, then maps the
 * reply to printed text and an exit status. questionOf picks the method and its arguments, and run
 * sends them.
 */
#include "Tavrin/MenuBar/IntentCommand.h"

#include "Tavrin/MenuBar/DesktopServices.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>

#include <cstdio>
#include <cstring>

namespace tavrin::IntentCommand {

namespace {

constexpr int answerTimeoutMs = 10000;

struct Question {
    QString method;
    QVariantList arguments;
};

// The first known flag wins. "--status" takes the next argument whatever it is; as the last word
// it gives an empty name, which run answers with the usage line and status 2.
std::optional<Question> questionOf(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--open-decisions") == 0)
            return Question{QStringLiteral("OpenDecisions"), {}};
        if (std::strcmp(argv[i], "--status") == 0)
            return Question{QStringLiteral("ProjectStatus"),
                            {i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString()}};
    }
    return std::nullopt;
}

void printLine(std::FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", text.toUtf8().constData());
}

} // namespace

std::optional<int> run(int argc, char** argv)
{
    const std::optional<Question> question = questionOf(argc, argv);
    if (!question)
        return std::nullopt;
    if (question->method == QStringLiteral("ProjectStatus") && question->arguments.front().toString().isEmpty()) {
        printLine(stderr, QStringLiteral("Usage: Tavrin --status NAME"));
        return 2;
    }
    // Built only after a question was recognised, so an ordinary start can still create its own
    // application object.
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage call = QDBusMessage::createMethodCall(DesktopServices::serviceName(), DesktopServices::intentsPath(),
                                                       QStringLiteral("org.tavrin.Tavrin.Intents"), question->method);
    call.setArguments(question->arguments);
    // Without a bus the default message has the type InvalidMessage, matches neither branch below
    // and ends at the last line.
    const QDBusMessage reply = bus.isConnected() ? bus.call(call, QDBus::Block, answerTimeoutMs) : QDBusMessage();
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        printLine(stdout, reply.arguments().front().toString());
        return 0;
    }
    // Only this error carries a sentence meant for the user; other errors, a timeout included,
    // fall through.
    if (reply.type() == QDBusMessage::ErrorMessage && reply.errorName() == IntentService::noSuchProject) {
        printLine(stderr, reply.errorMessage());
        return 1;
    }
    printLine(stderr, QStringLiteral("Tavrin is not running."));
    return 1;
}

} // namespace tavrin::IntentCommand
