/*
 * Checks the wording and the yes-or-no decisions around a message sent to a session, then the
 * watch that makes a limited run of passes after a start. The table-driven tests build a
 * SessionSend with sendOf, hand it to the functions of SessionSendText and compare the result with
 * the row, so no window or live session is involved. Times hang on sendNow: messages are dated
 * five minutes before it, and reply ages are counted up to it. Status lines also depend on the
 * process-wide time zone and locale, which initTestCase sets before the first test and
 * cleanupTestCase puts back.
 */
#include "Tavrin/Orchestrator/SessionSendText.h"
#include "Tavrin/Usage/ReplyWatch.h"
#include "tests/support/TestRegistry.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTimeZone>
#include <QtTest>

using namespace tavrin;

// Sends and optional sends travel through the data tables as columns, which QTest::addColumn and
// QFETCH handle through the meta-type system. The macro has to stand at global scope, so both
// lines name their types in full.
Q_DECLARE_METATYPE(tavrin::SessionSend)
Q_DECLARE_METATYPE(std::optional<tavrin::SessionSend>)

namespace {

using Kind = SessionSend::State::Kind;

QDateTime sendNow()
{
    return QDateTime(QDate(2026, 3, 2), QTime(14, 10), QTimeZone::utc());
}

// The send is dated 14:05 UTC, which the status lines show as 2:05 PM. The rows pass a reason just
// with Kind::failed; for the other kinds it stays empty.
SessionSend sendOf(const QString& text, Kind kind, const QString& reason = {})
{
    return {text, sendNow().addSecs(-5 * 60), {kind, reason}};
}

// The first answer, at 13:40, is older than the sends built here, so a reply found in this peek
// must have been picked by its time and not for merely being there. The caller moves `at` around
// the send's 14:05 to decide whether the second answer counts.
SessionPeek peekAnswering(const QDateTime& at, const QString& text)
{
    SessionPeek peek;
    peek.answers = {{u"before the message"_qs, sendNow().addSecs(-30 * 60)}, {text, at}};
    return peek;
}

} // namespace

// The send section's words and rules, with a fixed clock, time zone and locale.
class SessionSendTextTest : public QObject {
    Q_OBJECT

    QLocale m_locale;
    // Null when TZ was not set at all, which differs from set but empty; cleanupTestCase needs the
    // difference to unset the variable or write it back. m_locale needs no such step: it is
    // constructed with the test object, before initTestCase changes the default.
    QByteArray m_zone;

private Q_SLOTS:
    void initTestCase()
    {
        m_zone = qgetenv("TZ");
        // SessionSendText::status takes neither zone nor locale, so the test steers its clock
        // times through these process-wide settings. In another zone, 14:05 UTC could read as a
        // different hour and the expected lines would not match.
        qputenv("TZ", "UTC");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanupTestCase()
    {
        QLocale::setDefault(m_locale);
        if (m_zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_zone);
    }

    void presetsInOrder()
    {
        const std::vector<SessionSendText::Preset>& presets = SessionSendText::presets();
        QCOMPARE(presets.size(), size_t(2));
        QCOMPARE(presets[0].label, u"Ask for Status"_qs);
        QCOMPARE(presets[0].text,
                 u"Please tell me your status in one sentence: what you are doing and what you need."_qs);
        QCOMPARE(presets[1].label, u"Save and Hand Over"_qs);
        QCOMPARE(presets[1].text,
                 u"Please save your work, write a `## Übergabe` block at the top of STATE.md (what changed, what is "
                 u"half-done, the next step, which checks ran) and stop."_qs);
    }

    void whenSendIsEnabled_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("sending");
        QTest::addColumn<QString>("socket");
        QTest::addColumn<bool>("enabled");
        const QString socket = u"/run/a.sock"_qs;
        QTest::newRow("words") << u"rebase please"_qs << false << socket << true;
        QTest::newRow("empty") << QString() << false << socket << false;
        QTest::newRow("spaces and tabs") << u"  \t "_qs << false << socket << false;
        // Line breaks count as content while spaces and tabs do not, so canSend can't rest on a
        // plain trimmed() test: that would empty this text too and disable sending.
        QTest::newRow("line breaks count") << u"\n\n"_qs << false << socket << true;
        QTest::newRow("one on its way") << u"rebase please"_qs << true << socket << false;
        QTest::newRow("no socket") << u"rebase please"_qs << false << QString() << false;
    }
    void whenSendIsEnabled()
    {
        QFETCH(QString, message);
        QFETCH(bool, sending);
        QFETCH(QString, socket);
        QFETCH(bool, enabled);
        QCOMPARE(SessionSendText::canSend(message, sending, socket), enabled);
    }

    void theLastMessage_data()
    {
        QTest::addColumn<SessionSend>("send");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("alert");
        QTest::addColumn<bool>("awaitsReply");
        const QString exact = QString(119, u'a') + u"é"_qs; // 120 characters, the last one two code points
        // One character over the limit: the 120 b's stay and the c gives way to the ellipsis. The
        // row for `exact` pins the other side of the limit, where nothing is cut and no ellipsis
        // is added.
        const QString longer = QString(120, u'b') + u"c"_qs;
        QTest::newRow("sending") << sendOf(u"hi"_qs, Kind::sending) << u"Sending …"_qs << false << false;
        QTest::newRow("sent") << sendOf(u"Please rebase."_qs, Kind::sent) << u"Sent 2:05 PM: “Please rebase.”"_qs
                              << false << true;
        QTest::newRow("120 characters whole")
            << sendOf(exact, Kind::sent) << u"Sent 2:05 PM: “"_qs + exact + u"”"_qs << false << true;
        QTest::newRow("121 cut to 120") << sendOf(longer, Kind::sent)
                                        << u"Sent 2:05 PM: “"_qs + QString(120, u'b') + u"…”"_qs << false << true;
        QTest::newRow("relayed is never called sent")
            << sendOf(u"Please rebase."_qs, Kind::relayed)
            << u"Relayed 2:05 PM, not confirmed word for word: “Please rebase.”"_qs << false << true;
        // A failure leaves the message text and the time out of the line and gives the reason
        // instead. It is the one state in this table with the alert tone, and like a send still on
        // its way it awaits no reply.
        QTest::newRow("failed") << sendOf(u"Please rebase."_qs, Kind::failed, u"No such socket."_qs)
                                << u"Not sent: No such socket."_qs << true << false;
    }
    void theLastMessage()
    {
        QFETCH(SessionSend, send);
        QFETCH(QString, line);
        QFETCH(bool, alert);
        QFETCH(bool, awaitsReply);
        const SessionSendText::Status status = SessionSendText::status(send);
        QCOMPARE(status.line, line);
        QCOMPARE(status.tone == SessionSendText::Status::Tone::alert, alert);
        QCOMPARE(status.awaitsReply, awaitsReply);
    }

    void theSessionsReply_data()
    {
        QTest::addColumn<SessionSend>("send");
        QTest::addColumn<bool>("withPeek");
        QTest::addColumn<int>("answeredSecondsAfter"); // after the message was sent
        QTest::addColumn<QString>("label"); // empty: no reply shown
        const SessionSend sent = sendOf(u"status?"_qs, Kind::sent);
        // Sent at 14:05 and answered 180 seconds later, at 14:08, which is two minutes before the
        // 14:10 passed as now. The age counts back from now; counted from the send it would be
        // three minutes.
        QTest::newRow("answered after") << sent << true << 180 << u"Reply 2 minutes ago"_qs;
        QTest::newRow("relayed, answered")
            << sendOf(u"status?"_qs, Kind::relayed) << true << 180 << u"Reply 2 minutes ago"_qs;
        // The answer has to come strictly after the send, so an equal time shows no reply.
        QTest::newRow("answered at the same second") << sent << true << 0 << QString();
        QTest::newRow("only earlier answers") << sent << true << -60 << QString();
        QTest::newRow("no peek") << sent << false << 180 << QString();
        // The peek holds an answer from 14:08 in this row and the next, yet no reply is shown: the
        // send's state decides as well as the times.
        QTest::newRow("still sending") << sendOf(u"status?"_qs, Kind::sending) << true << 180 << QString();
        QTest::newRow("failed") << sendOf(u"status?"_qs, Kind::failed, u"x"_qs) << true << 180 << QString();
    }
    void theSessionsReply()
    {
        QFETCH(SessionSend, send);
        QFETCH(bool, withPeek);
        QFETCH(int, answeredSecondsAfter);
        QFETCH(QString, label);
        const SessionPeek peek = peekAnswering(send.sentAt.addSecs(answeredSecondsAfter), u"On it: rebasing."_qs);
        const std::optional<SessionSendText::Reply> reply = SessionSendText::reply(send, withPeek ? &peek : nullptr,
                                                                                   sendNow());
        QCOMPARE(reply.has_value(), !label.isEmpty());
        if (reply) {
            QCOMPARE(reply->label, label);
            QCOMPARE(reply->text, u"On it: rebasing."_qs);
        }
    }

    void typedWordsComeBack_data()
    {
        QTest::addColumn<std::optional<SessionSend>>("send");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("restored");
        const std::optional<SessionSend> failed = sendOf(u"x"_qs, Kind::failed, u"No such socket."_qs);
        // Putting the text back needs both a failed send and an empty field, so words typed since
        // the failure are not overwritten.
        QTest::newRow("failed, field empty") << failed << QString() << true;
        QTest::newRow("failed, typed anew") << failed << u"next"_qs << false;
        QTest::newRow("sent") << std::optional(sendOf(u"x"_qs, Kind::sent)) << QString() << false;
        QTest::newRow("relayed") << std::optional(sendOf(u"x"_qs, Kind::relayed)) << QString() << false;
        QTest::newRow("ignored: no record") << std::optional<SessionSend>() << QString() << false;
    }
    void typedWordsComeBack()
    {
        QFETCH(std::optional<SessionSend>, send);
        QFETCH(QString, field);
        QFETCH(bool, restored);
        QCOMPARE(SessionSendText::restoresText(send, field), restored);
    }

    // 45 passes, then none; starting again gives a fresh count.
    void theReplyWatchStopsAfter45Passes()
    {
        ReplyWatch watch(std::chrono::milliseconds(1));
        QSignalSpy passes(&watch, &ReplyWatch::pass);
        watch.start();
        QTRY_COMPARE(watch.passesLeft(), 0);
        // A watch that did not stop would pass again every millisecond: thirty of them.
        QVERIFY(!QTest::qWaitFor([&passes] { return passes.size() > ReplyWatch::passes; }, 30));
        QCOMPARE(passes.size(), ReplyWatch::passes);
        // Pins the number itself, since the comparison above would hold for whatever value the
        // constant had.
        QCOMPARE(ReplyWatch::passes, 45);

        // Starting again refills passesLeft at once, before the event loop has run another pass.
        // The spy keeps its first 45 signals, so the second run is complete at 90 in total.
        watch.start();
        QCOMPARE(watch.passesLeft(), 45);
        QTRY_COMPARE(passes.size(), 2 * ReplyWatch::passes);
        QVERIFY(!QTest::qWaitFor([&passes] { return passes.size() > 2 * ReplyWatch::passes; }, 30));
    }
};

TAVRIN_TEST(SessionSendTextTest)

#include "SessionSendTextTest.moc"
