/*
 * Checks the texts QVNBriefingContent derives from news, unread messages, retests, open tasks and
 * an optional money digest. The helpers build contents and digests from a few numbers, and the
 * tables compare the resulting rows, greeting and money lines word for word, in English and
 * German. The language comes from the shared value QVNL10n::pinned(), so it is set before each
 * text is built and released after each test.
 */
#include "QuillonKit/Overlay/QVNBriefingContent.h"
#include "QuillonKit/QVNL10n.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;

using Rows = std::vector<QVNBriefingContent::Row>;
using Action = QVNBriefingAction;
// QTest stores table cells as QVariant, so these column types have to be declared to Qt, and the
// macro works only outside a namespace.
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(std::optional<QVNMoneyDigest>)

namespace {

// Titles count up from "Bug 1", so an expected row shows which items were kept and in which order.
std::vector<QVNBugNews> news(int count, const QString& status = u"fixed"_qs)
{
    std::vector<QVNBugNews> all;
    for (int i = 1; i <= count; ++i)
        all.push_back({u"n"_qs + QString::number(i), status, u"Bug "_qs + QString::number(i), false});
    return all;
}

// The last three numbers share one type, and swapping them compiles without a warning. Their order
// is unread messages, retests, open tasks.
QVNBriefingContent content(int newsCount, int unread, int retests, int openTasks)
{
    return QVNBriefingContent{news(newsCount), unread, retests, openTasks};
}

// Amounts are in cents: 500 is shown as €5.00. The two zeros are yesterday's amount in review and
// the week's released amount; rows that need those build the digest themselves.
QVNMoneyDigest digest(qint64 yesterdayReleased, qint64 weekInReview, qint64 held, bool play = false)
{
    return QVNMoneyDigest{play, yesterdayReleased, 0, 0, weekInReview, held};
}

} // namespace

class BriefingContentTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVNL10n::pinned() = QVNLanguage::en; }
    // Runs after each table row, even a failed one, so a language pinned by one test does not
    // reach the next.
    void cleanup() { QVNL10n::pinned() = std::nullopt; }

    // At most three news items get a row of their own, and the rest are summed up. Unread messages
    // count the news too, so the news is subtracted: 7 unread with 5 news gives "2 more messages",
    // next to 5 - 3 = 2 more reports. The wording is "new" instead of "more" when there is no
    // news.
    void rows_data()
    {
        QTest::addColumn<QVNBriefingContent>("content");
        QTest::addColumn<std::optional<QVNMoneyDigest>>("digest");
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<Rows>("rows");
        QTest::newRow("five news, seven messages")
            << content(5, 7, 0, 0) << std::optional<QVNMoneyDigest>() << false
            << Rows{{u"checkmark.seal"_qs, u"Fixed: Bug 1"_qs, Action::notifications},
                    {u"checkmark.seal"_qs, u"Fixed: Bug 2"_qs, Action::notifications},
                    {u"checkmark.seal"_qs, u"Fixed: Bug 3"_qs, Action::notifications},
                    {u"ellipsis"_qs, u"2 more about your reports"_qs, Action::notifications},
                    {u"envelope"_qs, u"2 more messages"_qs, Action::notifications}};
        QTest::newRow("one message, no news") << content(0, 1, 0, 0) << std::optional<QVNMoneyDigest>() << false
                                              << Rows{{u"envelope"_qs, u"1 new message"_qs, Action::notifications}};
        QTest::newRow("twelve messages, no news")
            << content(0, 12, 0, 0) << std::optional<QVNMoneyDigest>() << false
            << Rows{{u"envelope"_qs, u"12 new messages"_qs, Action::notifications}};
        QTest::newRow("one news, one more message")
            << content(1, 2, 0, 0) << std::optional<QVNMoneyDigest>() << false
            << Rows{{u"checkmark.seal"_qs, u"Fixed: Bug 1"_qs, Action::notifications},
                    {u"envelope"_qs, u"1 more message"_qs, Action::notifications}};
        // 1 unread minus 2 news is below zero, and the message row must then be left out rather
        // than show a negative number.
        QTest::newRow("fewer unread than news")
            << content(2, 1, 0, 0) << std::optional<QVNMoneyDigest>() << false
            << Rows{{u"checkmark.seal"_qs, u"Fixed: Bug 1"_qs, Action::notifications},
                    {u"checkmark.seal"_qs, u"Fixed: Bug 2"_qs, Action::notifications}};
        QTest::newRow("retests and tasks")
            << content(0, 0, 3, 2) << std::optional<QVNMoneyDigest>() << false
            << Rows{{u"arrow.clockwise"_qs, u"3 fixes wait for your retest"_qs, Action::retests},
                    {u"checklist"_qs, u"2 tasks on the checklist are open"_qs, Action::checklist}};
        QTest::newRow("one retest") << content(0, 0, 1, 0) << std::optional<QVNMoneyDigest>() << false
                                    << Rows{
                                           {u"arrow.clockwise"_qs, u"1 fix waits for your retest"_qs, Action::retests}};
        QTest::newRow("quiet") << content(0, 0, 0, 0) << std::optional(digest(0, 0, 0)) << true
                               << Rows{{u"ladybug"_qs, u"Report something"_qs, Action::report}};
        // An open task does not end the quiet state, but its row takes the place of the "Report
        // something" row.
        QTest::newRow("quiet with an open task")
            << content(0, 0, 0, 1) << std::optional<QVNMoneyDigest>() << true
            << Rows{{u"checklist"_qs, u"1 task on the checklist is open"_qs, Action::checklist}};
        // A held bonus alone does not count as news, unlike the 300 cents released yesterday in
        // the next row.
        QTest::newRow("held bonus alone is quiet") << content(0, 0, 0, 0) << std::optional(digest(0, 0, 500)) << true
                                                   << Rows{{u"ladybug"_qs, u"Report something"_qs, Action::report}};
        // Money ends the quiet state but adds no row, so the list is empty: the report row is
        // offered only when quiet.
        QTest::newRow("money is news") << content(0, 0, 0, 0) << std::optional(digest(300, 0, 0)) << false << Rows{};
    }
    // The fetched variables hide the helper functions content() and digest(), which therefore
    // cannot be called in this body.
    void rows()
    {
        QFETCH(QVNBriefingContent, content);
        QFETCH(std::optional<QVNMoneyDigest>, digest);
        QFETCH(bool, quiet);
        QFETCH(Rows, rows);
        QCOMPARE(content.isQuiet(digest), quiet);
        QCOMPARE(content.rows(digest), rows);
    }

    void aDuplicateShowsTheDocumentsIcon()
    {
        const QVNBriefingContent duplicate{news(1, u"duplicate"_qs), 1, 0, 0};
        QCOMPARE(duplicate.rows(std::nullopt).front().icon, u"doc.on.doc"_qs);
    }

    // Has every kind of row at once and so also fixes their order: news, further news, messages,
    // retests, tasks. 6 unread minus 5 news leaves 1, which needs the German singular.
    void germanRows()
    {
        QVNL10n::pinned() = QVNLanguage::de;
        QCOMPARE(content(5, 6, 2, 1).rows(std::nullopt),
                 (Rows{{u"checkmark.seal"_qs, u"Behoben: Bug 1"_qs, Action::notifications},
                       {u"checkmark.seal"_qs, u"Behoben: Bug 2"_qs, Action::notifications},
                       {u"checkmark.seal"_qs, u"Behoben: Bug 3"_qs, Action::notifications},
                       {u"ellipsis"_qs, u"2 weitere zu deinen Meldungen"_qs, Action::notifications},
                       {u"envelope"_qs, u"1 weitere Nachricht"_qs, Action::notifications},
                       {u"arrow.clockwise"_qs, u"2 Fixes warten auf deinen Nachtest"_qs, Action::retests},
                       {u"checklist"_qs, u"1 Aufgabe auf der Checkliste ist offen"_qs, Action::checklist}}));
        QCOMPARE(content(0, 3, 0, 0).rows(std::nullopt).front().text, u"3 neue Nachrichten"_qs);
    }

    void greeting_data()
    {
        QTest::addColumn<std::optional<QString>>("handle");
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("text");
        QTest::newRow("named") << std::optional(u"kestrel"_qs) << false << u"Hi, kestrel!"_qs;
        // An empty handle counts as none; otherwise the text would be "Hi, !".
        QTest::newRow("empty") << std::optional(QString()) << false << u"Hi!"_qs;
        QTest::newRow("German, named") << std::optional(u"kestrel"_qs) << true << u"Moin, kestrel!"_qs;
        QTest::newRow("German, none") << std::optional<QString>() << true << u"Moin!"_qs;
    }
    void greeting()
    {
        QFETCH(std::optional<QString>, handle);
        QFETCH(bool, german);
        QFETCH(QString, text);
        QVNL10n::pinned() = german ? QVNLanguage::de : QVNLanguage::en;
        QCOMPARE(QVNBriefingContent::greeting(handle), text);
    }

    // The heading is present in each row, and play money extends it. Amounts of zero are left out,
    // first within a line and then as a whole line: with only 300 cents released yesterday,
    // neither "in review" nor the week appears. If nothing was credited at all, a sentence says
    // so, and a held bonus adds its own line.
    void moneyLines_data()
    {
        QTest::addColumn<QVNMoneyDigest>("digest");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("held bonus only, play money")
            << digest(0, 0, 500, true)
            << QStringList{u"Your money \u00B7 Play money \u00B7 pilot"_qs, u"Nothing credited this week yet."_qs,
                           u"€5.00 start bonus waits for your first approved work."_qs};
        QTest::newRow("yesterday only") << QVNMoneyDigest{false, 300, 0, 0, 0, 0}
                                        << QStringList{u"Your money"_qs, u"Yesterday: €3.00 released"_qs};
        QTest::newRow("yesterday and week")
            << QVNMoneyDigest{false, 300, 100, 900, 400, 0}
            << QStringList{u"Your money"_qs, u"Yesterday: €3.00 released \u00B7 €1.00 in review"_qs,
                           u"This week: €9.00 released \u00B7 €4.00 in review"_qs};
    }
    void moneyLines()
    {
        QFETCH(QVNMoneyDigest, digest);
        QFETCH(QStringList, lines);
        QCOMPARE(QVNBriefingContent::moneyLines(digest), lines);
    }
};

TAVRIN_TEST(BriefingContentTest)
#include "BriefingContentTest.moc"
