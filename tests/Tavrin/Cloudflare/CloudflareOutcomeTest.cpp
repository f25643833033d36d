// What a run of the helper means: the scan's sentence, a zone change's answer, an advice
// change's result line and the undo action it leaves.

#include "Tavrin/Cloudflare/CloudflareOutcome.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <csignal>

using namespace tavrin;

namespace {

// Checks how CloudflareOutcome reads a finished, killed or never started helper run and turns it
// into words for the user. ended() and signalled() build the process results by hand, so no
// process is started. Status, signal and time-out flag decide which sentence or which stream is
// used, while the text itself is trimmed, cut or searched for a "before=" line. That line ties the
// last two groups together: adviceMessage() leaves it out, and undoAction() builds the way back
// from it.
ProcessResult ended(int status, const QString& error = {}, const QString& output = {})
{
    ProcessResult result;
    result.exitCode = status;
    result.errorOutput = error;
    result.output = output;
    return result;
}

// A run ended by a signal has no exit status of its own, so the code is set to -1 and the signal
// number tells what happened.
ProcessResult signalled(int signal)
{
    ProcessResult result;
    result.exitCode = -1;
    result.signal = signal;
    return result;
}

} // namespace

Q_DECLARE_METATYPE(std::optional<ProcessResult>)

class CloudflareOutcomeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scanError_data()
    {
        QTest::addColumn<std::optional<ProcessResult>>("result");
        QTest::addColumn<bool>("helperPresent");
        QTest::addColumn<QString>("error"); // empty: none
        // The exit code is 0 on purpose of the check: the time-out flag has to be read before the
        // status, or this run would pass as a success.
        ProcessResult timedOut = ended(0);
        timedOut.timedOut = true;
        // With status 0 the text on standard output is not an error, so there is no sentence.
        QTest::newRow("went well") << std::optional(ended(0, {}, QStringLiteral("ok 1 zones"))) << true << "";
        // This row and the next both have no result; only the flag for the helper's presence tells
        // a missing helper from one that could not start.
        QTest::newRow("helper missing") << std::optional<ProcessResult>() << false
                                        << "The helper is missing from this build.";
        QTest::newRow("could not start") << std::optional<ProcessResult>() << true << "Cloudflare does not answer.";
        QTest::newRow("time-out") << std::optional(timedOut) << true << "Cloudflare did not answer in time.";
        // SIGTERM and SIGKILL are read as a time-out even when the flag is not set.
        QTest::newRow("terminated") << std::optional(signalled(SIGTERM)) << true
                                    << "Cloudflare did not answer in time.";
        QTest::newRow("killed") << std::optional(signalled(SIGKILL)) << true << "Cloudflare did not answer in time.";
        // White space alone counts as silence, so the sentence falls back to naming the status.
        QTest::newRow("status without a word names the status")
            << std::optional(ended(2, QStringLiteral(" \n"))) << true
            << "The helper ended with status 2 without saying why.";
        // SIGABRT is not taken for a time-out. The signal number is put in from the constant, so
        // the expected text follows the platform.
        QTest::newRow("another signal without a word")
            << std::optional(signalled(SIGABRT)) << true
            << QStringLiteral("The helper was ended by signal %1 without saying why.").arg(SIGABRT);
        QTest::newRow("error text trimmed")
            << std::optional(ended(1, QStringLiteral("\n Cloudflare answers 403: no\n"))) << true
            << "Cloudflare answers 403: no";
        // The cut leaves exactly 300 characters and adds no ellipsis.
        QTest::newRow("long error cut to 300 characters")
            << std::optional(ended(1, QString(1000, QLatin1Char('x')))) << true << QString(300, QLatin1Char('x'));
        // "é" as e and a combining accent is one character of two code units.
        QTest::newRow("cut counts characters, not code units")
            << std::optional(ended(1, QString(400, QChar(0x65)).replace(QLatin1String("e"), QStringLiteral("e\u0301"))))
            << true << QString(300, QChar(0x65)).replace(QLatin1String("e"), QStringLiteral("e\u0301"));
    }
    void scanError()
    {
        QFETCH(std::optional<ProcessResult>, result);
        QFETCH(bool, helperPresent);
        QFETCH(QString, error);
        // No error reads as an empty string here, so an empty error text would look the same.
        QCOMPARE(CloudflareOutcome::scanError(result, helperPresent).value_or(QString()), error);
    }

    void zoneChange_data()
    {
        QTest::addColumn<std::optional<ProcessResult>>("result");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        // Counts as a failure, yet the text leaves open whether the change took place, since
        // nothing came back to tell.
        QTest::newRow("nothing ran")
            << std::optional<ProcessResult>() << false
            << "Cloudflare did not answer — whether anything changed shows on the page after reloading.";
        QTest::newRow("killed") << std::optional(signalled(SIGKILL)) << false
                                << "Timed out — whether anything changed shows on the page after reloading.";
        // A success takes its words from standard output, without the line end.
        QTest::newRow("done") << std::optional(ended(0, {}, QStringLiteral("Bot Fight Mode turned on.\n"))) << true
                              << "Bot Fight Mode turned on.";
        // The status alone decides on success; silence changes only the text.
        QTest::newRow("done without a word") << std::optional(ended(0)) << true << "No answer from Cloudflare.";
        // Only the ends are trimmed; the line break between the two lines stays.
        QTest::newRow("failed keeps all lines")
            << std::optional(ended(1, QStringLiteral("first\nsecond\n"))) << false << "first\nsecond";
    }
    void zoneChange()
    {
        QFETCH(std::optional<ProcessResult>, result);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        const auto outcome = CloudflareOutcome::zoneChange(result);
        QCOMPARE(outcome.first, ok);
        QCOMPARE(outcome.second, text);
    }

    void adviceMessage_data()
    {
        QTest::addColumn<ProcessResult>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("message before the before line")
            << ended(0, {}, QStringLiteral("Changed: SSL mode.\nbefore=flexible\n")) << "Changed: SSL mode.";
        // The "before=" line and the blank line are passed over wherever they stand, so the
        // message may come last.
        QTest::newRow("before line first") << ended(0, {}, QStringLiteral("before=full\n\nDone.\n")) << "Done.";
        // Nothing is left once the "before=" line is gone, so a fixed text stands in.
        QTest::newRow("only a before line") << ended(0, {}, QStringLiteral("before=full\n")) << "No answer.";
        // A failed run is read from standard error, even when standard output has text as well.
        QTest::newRow("failure reads the error output")
            << ended(1, QStringLiteral("Cloudflare answers 403\n"), QStringLiteral("ignored\n"))
            << "Cloudflare answers 403";
    }
    void adviceMessage()
    {
        QFETCH(ProcessResult, result);
        QFETCH(QString, message);
        QCOMPARE(CloudflareOutcome::adviceMessage(result), message);
    }

    void undoAction_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("undo"); // empty: none
        // The undo joins the action's key with the old value the helper reported: "setting:ssl"
        // and "flexible".
        QTest::newRow("setting with an allowed before") << "setting:ssl=strict"
                                                        << "Changed.\nbefore=flexible\n"
                                                        << "setting:ssl=flexible";
        // The reported value is checked against those allowed for the key. An unknown one yields
        // no undo, so it is never sent back as a setting.
        QTest::newRow("before value not allowed") << "setting:ssl=strict"
                                                  << "Changed.\nbefore=weird\n"
                                                  << "";
        // Without the old value there is nothing to go back to.
        QTest::newRow("setting without before") << "setting:ssl=strict"
                                                << "Changed.\n"
                                                << "";
        // "off" would be a plausible old value, but the key itself is not one that may be set, so
        // the value does not help.
        QTest::newRow("key not settable") << "setting:ipv6=on"
                                          << "Changed.\nbefore=off\n"
                                          << "";
        // The message line is not needed to find the old value, and a value may contain a dot.
        QTest::newRow("minimum TLS") << "setting:min_tls_version=1.2"
                                     << "before=1.0\n"
                                     << "setting:min_tls_version=1.0";
        // Switches such as this one have a fixed opposite and need no output from the helper.
        QTest::newRow("scanner on") << "scanner-on"
                                    << ""
                                    << "scanner-off";
        QTest::newRow("renew off") << "renew-off"
                                   << ""
                                   << "renew-on";
        QTest::newRow("bot on") << "bot-on"
                                << ""
                                << "";
        // The pairs work in one direction only: scanner-on can be undone, scanner-off cannot. The
        // same holds for renew-off, whose undo is renew-on.
        QTest::newRow("scanner off") << "scanner-off"
                                     << ""
                                     << "";
    }
    void undoAction()
    {
        QFETCH(QString, action);
        QFETCH(QString, output);
        QFETCH(QString, undo);
        QCOMPARE(CloudflareOutcome::undoAction(action, output).value_or(QString()), undo);
    }
};

TAVRIN_TEST(CloudflareOutcomeTest)
#include "CloudflareOutcomeTest.moc"
