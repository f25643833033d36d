/*
 * Pins the exact wording that SessionText gives a session: status words, group titles, row
 * subtitles and origin. The two table-driven tests pair a _data function, which fills the rows,
 * with a function of the same name that Qt Test runs once per row. Relative times are measured
 * against a fixed clock passed in as an argument, so the expected texts don't depend on the day
 * the test runs.
 */
#include "Tavrin/Usage/SessionText.h"
#include "tests/support/TestRegistry.h"

#include <QTimeZone>
#include <QtTest>

// Qt Test carries table values by their metatype, which the facts column needs declared; the macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(tavrin::SessionText::RowFacts)

using namespace tavrin;

namespace {

using Status = ClaudeSession::Status;

QDateTime textNow()
{
    return QDateTime(QDate(2026, 3, 2), QTime(12, 0), QTimeZone::utc());
}

} // namespace

class SessionTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void statusWords_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("group");
        QTest::newRow("waiting") << int(Status::Waiting) << u"waiting for you"_qs << u"Waiting for you"_qs
                                 << u"Waiting for you"_qs;
        QTest::newRow("busy") << int(Status::Busy) << u"working"_qs << u"Working"_qs << u"Working"_qs;
        QTest::newRow("idle") << int(Status::Idle) << u"idle"_qs << u"Idle"_qs << u"Idle"_qs;
        // Unknown keeps its own word and heading but shares the group of Idle.
        QTest::newRow("unknown") << int(Status::Unknown) << u"status unknown"_qs << u"Status unknown"_qs << u"Idle"_qs;
    }

    void statusWords()
    {
        QFETCH(int, status);
        QFETCH(QString, word);
        QFETCH(QString, heading);
        QFETCH(QString, group);
        QCOMPARE(SessionText::statusWord(Status(status)), word);
        QCOMPARE(SessionText::statusHeading(Status(status)), heading);
        QCOMPARE(SessionText::groupTitle(Status(status)), group);
    }

    void rowSubtitles_data()
    {
        QTest::addColumn<SessionText::RowFacts>("facts");
        QTest::addColumn<QString>("subtitle");

        SessionText::RowFacts plain;
        plain.cwd = u"/home/me/dev/alpha"_qs;
        plain.status = Status::Busy;
        // 300 seconds before noon is 11:55, which reads as "5 minutes ago".
        plain.statusSince = textNow().addSecs(-5 * 60);
        // Without a project name the row falls back to the cwd's last component, here alpha.
        QTest::newRow("no project: the folder") << plain << u"alpha · working 5 minutes ago"_qs;

        SessionText::RowFacts noTime = plain;
        noTime.statusSince.reset();
        noTime.status = Status::Unknown;
        QTest::newRow("no time: the blank stays") << noTime << u"alpha · status unknown "_qs;

        SessionText::RowFacts parked = plain;
        parked.projectName = u"Alpha App"_qs;
        parked.parked = true;
        parked.codexToo = true;
        QTest::newRow("parked, with Codex")
            << parked << u"Alpha App · working 5 minutes ago · project is parked · Codex works here too"_qs;

        SessionText::RowFacts stopped = plain;
        stopped.projectName = u"Alpha App"_qs;
        stopped.stopped = true;
        stopped.status = Status::Waiting;
        // A full day back reads as "yesterday", not as a count of hours.
        stopped.statusSince = textNow().addDays(-1);
        QTest::newRow("stopped, waiting since yesterday")
            << stopped << u"Alpha App · waiting for you yesterday · project is stopped"_qs;
    }

    void rowSubtitles()
    {
        QFETCH(SessionText::RowFacts, facts);
        QFETCH(QString, subtitle);
        QCOMPARE(SessionText::rowSubtitle(facts, textNow()), subtitle);
    }

    void originOfASession()
    {
        // With no entrypoint set the origin is the same as for cli.
        ClaudeSession session;
        QCOMPARE(SessionText::origin(session), u"Terminal"_qs);
        session.entrypoint = u"claude-desktop"_qs;
        QCOMPARE(SessionText::origin(session), u"Claude app"_qs);
        session.entrypoint = u"cli"_qs;
        QCOMPARE(SessionText::origin(session), u"Terminal"_qs);
        QCOMPARE(SessionText::since(std::nullopt, textNow()), QString());
    }
};

TAVRIN_TEST(SessionTextTest)

#include "SessionTextTest.moc"
