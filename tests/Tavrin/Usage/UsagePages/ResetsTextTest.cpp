/*
 * Checks the lines about limit resets and pause signals: resets that came early, saved resets with
 * their remaining time, the suggested expiry, and the signals still active. The functions get
 * their data and the current time as arguments, so a fixed morning stands in for the clock and
 * nothing is read from disk. Events and signals arrive as maps keyed by tool, and several cases
 * turn on which key is present. Expected clock times depend on the locale that is set before the
 * first test and put back after the last.
 */
#include "Tavrin/Usage/ResetsText.h"
#include "Tavrin/Usage/PauseText.h"
#include "tests/Tavrin/Usage/UsagePages/PageTextTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using ClaudeUsage::Window;

namespace {

QDateTime localResetsNow()
{
    return QDateTime(QDate(2026, 12, 17), QTime(10, 0), Qt::LocalTime);
}

using Events = std::map<QString, LimitResets::Event>;
using Signals = std::map<PauseSignal::Tool, PauseSignal>;
using ResetLines = std::vector<LineText>;

// Only the two times vary between the signals; the id and the last field are the same throughout.
PauseSignal pauseAt(const QDateTime& at, const QDateTime& until)
{
    return {u"ID"_qs, at, until, u"save"_qs};
}

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, outside the anonymous
// namespace. ResetLines needs no declaration of its own: it is the vector of LineText already
// declared in PageTextTypes.h.
Q_DECLARE_METATYPE(Events)
Q_DECLARE_METATYPE(Signals)

class ResetsTextTest : public QObject {
    Q_OBJECT

    QLocale m_locale;

private Q_SLOTS:
    // Gives 24-hour times such as "15:00" on any machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    // m_locale still holds the default locale from when the test object was constructed, before it
    // was replaced.
    void cleanupTestCase() { QLocale::setDefault(m_locale); }

    void earlyLine_data()
    {
        QTest::addColumn<Events>("events");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<std::optional<LineText>>("line");
        const QDateTime now = localResetsNow();
        // Seen from 10:00, the event lies at 07:00, the five-hour window resets at 15:00 and the
        // week on Monday at 14:00. Only the 15:00 reset appears in the note, and 62.4 is shown as
        // 62%.
        const LimitResets::Event both{now.addSecs(-3 * 3600),
                                      {{Window::fiveHour, 40, 5, now.addSecs(5 * 3600)},
                                       {Window::sevenDay, 62.4, 0, now.addDays(4).addSecs(4 * 3600)}}};
        QTest::newRow("none") << Events{} << u"Claude"_qs << std::optional<LineText>();
        QTest::newRow("both windows, the first one's next reset")
            << Events{{u"Claude"_qs, both}} << u"Claude"_qs
            << std::optional(
                   LineText{u"Reset early 3 hours ago"_qs,
                            u"5-hour window 40% \u2192 5%, Week 62% \u2192 0%. Next regular reset 15:00."_qs});
        // The same event under another key gives no line: the tool's name selects the entry.
        QTest::newRow("another tool's reset")
            << Events{{u"Codex"_qs, both}} << u"Claude"_qs << std::optional<LineText>();
    }
    void earlyLine()
    {
        QFETCH(Events, events);
        QFETCH(QString, tool);
        QFETCH(std::optional<LineText>, line);
        QCOMPARE(ResetsText::earlyLine(events, tool, localResetsNow()), line);
    }

    void savedLine_data()
    {
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<QString>("note");
        // The casts are needed, since QtTest requires the streamed type to match the column's and
        // a plain int would not. The note counts full days only: 25 hours is 1 day, and 5 hours is
        // less than one.
        QTest::newRow("25 hours") << qint64(25 * 3600) << u"1 day left"_qs;
        QTest::newRow("5 hours") << qint64(5 * 3600) << u"less than a day left"_qs;
        QTest::newRow("three days") << qint64(3 * 86400) << u"3 days left"_qs;
    }
    void savedLine()
    {
        QFETCH(qint64, secondsLeft);
        QFETCH(QString, note);
        const QDateTime expires = localResetsNow().addSecs(secondsLeft);
        const LineText line = ResetsText::savedLine({QUuid::createUuid(), u"Claude"_qs, expires, std::nullopt},
                                                    localResetsNow());
        // The label comes from LimitResets::untilLabel itself, so this test fixes the words around
        // it and leaves the date format to that function.
        QCOMPARE(line.text, u"Free full reset, valid until "_qs + LimitResets::untilLabel(expires));
        QVERIFY(line.text.contains(LimitResets::untilLabel(expires).left(3))); // the weekday leads
        QCOMPARE(line.note, std::optional(note));
    }

    // One line per reset in the resets' order, each keyed by its reset and marking that one.
    void savedRows()
    {
        const SavedReset soon{QUuid::createUuid(), u"Claude"_qs, localResetsNow().addSecs(5 * 3600), std::nullopt};
        const SavedReset later{QUuid::createUuid(), u"Claude"_qs, localResetsNow().addSecs(3 * 86400), std::nullopt};
        // The later expiry is passed first, so sorting by expiry would swap the rows and fail the
        // checks below.
        const std::vector<ResetsText::SavedRow> rows = ResetsText::savedRows({later, soon}, localResetsNow());
        QCOMPARE(rows.size(), size_t(2));
        // The key is the prefix "reset:" followed by the id without braces, which keeps the keys
        // of two resets of the same tool apart.
        QCOMPARE(rows[0].key, u"reset:"_qs + later.id.toString(QUuid::WithoutBraces));
        QCOMPARE(rows[0].reset, later.id);
        QCOMPARE(rows[0].line, ResetsText::savedLine(later, localResetsNow()));
        QCOMPARE(rows[1].key, u"reset:"_qs + soon.id.toString(QUuid::WithoutBraces));
        QCOMPARE(rows[1].line.note, std::optional(u"less than a day left"_qs));
        QVERIFY(ResetsText::savedRows({}, localResetsNow()).empty());
    }

    // The suggestion is 23:00 on the thirtieth day after today's date: December 17 plus 30 days is
    // January 16.
    void defaultUntil_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("until");
        QTest::newRow("morning") << localResetsNow() << QDateTime(QDate(2027, 1, 16), QTime(23, 0), Qt::LocalTime);
        // 23:30 is already past 23:00, yet the result does not move on by a day, because the count
        // starts from the date and not from the time. Forty minutes later, in the next row, the
        // date has changed and so has the result.
        QTest::newRow("late evening, still that day") << QDateTime(QDate(2026, 12, 17), QTime(23, 30), Qt::LocalTime)
                                                      << QDateTime(QDate(2027, 1, 16), QTime(23, 0), Qt::LocalTime);
        QTest::newRow("just after midnight") << QDateTime(QDate(2026, 12, 18), QTime(0, 10), Qt::LocalTime)
                                             << QDateTime(QDate(2027, 1, 17), QTime(23, 0), Qt::LocalTime);
    }
    void defaultUntil()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, until);
        QCOMPARE(ResetsText::defaultUntil(now), until);
    }

    void claudeUsageOnlyForClaudesOwnResets_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<qsizetype>("live");
        QTest::addColumn<bool>("offered");
        QTest::newRow("Claude with one") << u"Claude"_qs << qsizetype(1) << true;
        QTest::newRow("Claude without") << u"Claude"_qs << qsizetype(0) << false;
        // Two live resets do not help another tool, so the count alone is not enough; the row
        // above shows that the name alone is not enough either.
        QTest::newRow("Codex with two") << u"Codex"_qs << qsizetype(2) << false;
    }
    void claudeUsageOnlyForClaudesOwnResets()
    {
        QFETCH(QString, tool);
        QFETCH(qsizetype, live);
        QFETCH(bool, offered);
        QCOMPARE(ResetsText::offersClaudeUsage(tool, live), offered);
    }

    // The path through Claude's settings and the closing remark belong to Claude's text; the Codex
    // text must not mention settings at all.
    void explanationNamesClaudesSettingsOnlyForClaude()
    {
        QVERIFY(ResetsText::explanation(u"Claude"_qs).contains(u"Claude \u203a Settings \u203a Usage"_qs));
        QVERIFY(ResetsText::explanation(u"Claude"_qs).endsWith(u"Claude Code itself cannot apply it."_qs));
        QVERIFY(!ResetsText::explanation(u"Codex"_qs).contains(u"Settings"_qs));
        QVERIFY(ResetsText::explanation(u"Codex"_qs).startsWith(u"When the limits drop although no reset was due"_qs));
    }

    void pauseLines_data()
    {
        QTest::addColumn<Signals>("signals");
        QTest::addColumn<ResetLines>("lines");
        QTest::addColumn<QStringList>("keys");
        const QDateTime now = localResetsNow();
        const QDateTime at = QDateTime(QDate(2026, 12, 17), QTime(9, 5), Qt::LocalTime);
        // The signal starts at 09:05 and the rows expect "until 11:05", so they hold as long as
        // lifetimeSeconds is two hours.
        const PauseSignal active = pauseAt(at, at.addSecs(PauseSignal::lifetimeSeconds));
        QTest::newRow("none") << Signals{} << ResetLines{} << QStringList{};
        QTest::newRow("Codex alone") << Signals{{PauseSignal::Tool::codex, active}}
                                     << ResetLines{{u"Codex: signal active since 09:05"_qs, u"until 11:05"_qs}}
                                     << QStringList{u"signal:Codex"_qs};
        // Codex is written first here without effect, as std::map orders its entries by key; the
        // lines are expected with Claude Code first.
        QTest::newRow("both, Claude Code first")
            << Signals{{PauseSignal::Tool::codex, active}, {PauseSignal::Tool::claude, active}}
            << ResetLines{{u"Claude Code: signal active since 09:05"_qs, u"until 11:05"_qs},
                          {u"Codex: signal active since 09:05"_qs, u"until 11:05"_qs}}
            << QStringList{u"signal:Claude Code"_qs, u"signal:Codex"_qs};
        // The Claude signal ends exactly at now and is already left out: a signal is active only
        // while its end lies ahead.
        QTest::newRow("one lapsing right now")
            << Signals{{PauseSignal::Tool::claude, pauseAt(now.addSecs(-7200), now)},
                       {PauseSignal::Tool::codex, active}}
            << ResetLines{{u"Codex: signal active since 09:05"_qs, u"until 11:05"_qs}}
            << QStringList{u"signal:Codex"_qs};
    }
    void pauseLines()
    {
        // A variable can be called signals only where Qt's lowercase keyword macros are switched
        // off; otherwise the name would expand to an access specifier.
        QFETCH(Signals, signals);
        QFETCH(ResetLines, lines);
        QFETCH(QStringList, keys);
        // Lines and keys are gathered separately, so a wrong key is reported apart from a wrong
        // text.
        ResetLines shown;
        QStringList shownKeys;
        for (const PauseText::ActiveLine& active : PauseText::activeLines(signals, localResetsNow())) {
            shown.push_back(active.line);
            shownKeys << active.key;
        }
        QCOMPARE(shown, lines);
        QCOMPARE(shownKeys, keys);
    }
};

TAVRIN_TEST(ResetsTextTest)

#include "ResetsTextTest.moc"
