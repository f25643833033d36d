/*
 * Runs the value logic behind the to-do editor with no store and no file: a draft is made from a
 * to-do and turned back into one, a mail reference becomes a route, and a typed name becomes a
 * list of projects. The save and route cases are tables, so each row of a _data function feeds one
 * run of the function with the same name. Dates go through one fixed Berlin calendar, because the
 * start of a day depends on the zone.
 */
#include "Tavrin/Goals/TodoDraft.h"
#include "Tavrin/Goals/ProjectNames.h"
#include "Tavrin/Goals/Todos.h"
#include "tests/support/Calendars.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

const LocalCalendar draftCalendar = test::calendarIn("Europe/Berlin");

QDateTime draftAt(const char* text)
{
    return test::localAt(draftCalendar, text);
}

FolderCache draftProject(const QString& name)
{
    FolderCache row;
    row.displayName = name;
    row.path = QStringLiteral("/w/") + name;
    return row;
}

} // namespace

class TodoDraftTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savingTrimsAndStoresTheStartOfTheDay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasDate");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("saves");
        QTest::addColumn<QString>("savedText");
        QTest::addColumn<bool>("savedDue");
        QTest::addColumn<QString>("savedNote"); // empty: none
        QTest::newRow("trimmed") << QStringLiteral(" \n Call \t") << true << QStringLiteral(" note ") << true
                                 << QStringLiteral("Call") << true << QStringLiteral("note");
        QTest::newRow("blank note is none") << QStringLiteral("Call") << true << QStringLiteral("  \n") << true
                                            << QStringLiteral("Call") << true << QString();
        QTest::newRow("no date") << QStringLiteral("Call") << false << QString() << true << QStringLiteral("Call")
                                 << false << QString();
        // Nothing is saved in this row, so the test returns before it compares the columns after
        // "saves".
        QTest::newRow("blank text") << QStringLiteral(" \n ") << true << QString() << false << QString() << false
                                    << QString();
    }

    void savingTrimsAndStoresTheStartOfTheDay()
    {
        QFETCH(QString, text);
        QFETCH(bool, hasDate);
        QFETCH(QString, note);
        QFETCH(bool, saves);
        QFETCH(QString, savedText);
        QFETCH(bool, savedDue);
        QFETCH(QString, savedNote);
        Todo base;
        // The draft has no field for mail, createdAt or doneAt, so saved() must take them from
        // base; they are filled here to make a loss visible.
        base.mail = QStringLiteral("work:1");
        base.createdAt = draftAt("2026-12-01 10:00");
        base.doneAt = draftAt("2026-12-02 10:00");
        // The time 23:50 has to fall away: the due that is saved is 2026-12-10 00:00 in Berlin,
        // the start of the same day and not of the next.
        const TodoDraft draft{text, hasDate, draftAt("2026-12-10 23:50"), note, QStringLiteral("/w/p")};
        QCOMPARE(draft.canSave(), saves);
        const std::optional<Todo> saved = draft.saved(base, draftCalendar);
        QCOMPARE(saved.has_value(), saves);
        // A blank text gives an empty optional, which the lines below must not dereference.
        if (!saved)
            return;
        QCOMPARE(saved->text, savedText);
        QCOMPARE(saved->due, savedDue ? std::optional(draftAt("2026-12-10 00:00")) : std::nullopt);
        QCOMPARE(saved->note, savedNote.isEmpty() ? std::nullopt : std::optional(savedNote));
        QCOMPARE(saved->project, std::optional(QStringLiteral("/w/p")));
        QCOMPARE(saved->id, base.id);
        QCOMPARE(saved->mail, base.mail);
        QCOMPARE(saved->createdAt, base.createdAt);
        QCOMPARE(saved->doneAt, base.doneAt);
    }

    void anUndatedToDoStartsOnNow()
    {
        Todo undated;
        undated.text = QStringLiteral("T");
        const TodoDraft draft = TodoDraft::of(undated, draftAt("2026-12-09 15:30"));
        QVERIFY(!draft.hasDate);
        // The draft holds a usable date even while hasDate is off: the moment handed to of().
        QCOMPARE(draft.due, draftAt("2026-12-09 15:30"));
        // Whole calendar days are added and the time of day stays: 9 December 23:50 plus 7 is 16
        // December 23:50.
        QCOMPARE(TodoDraft::daysAhead(draftAt("2026-12-09 23:50"), 7, draftCalendar), draftAt("2026-12-16 23:50"));
    }

    void mailRoutesNeedAnAccountAndADecimalUid_data()
    {
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("route"); // empty: none
        QTest::newRow("plain") << QStringLiteral("work:42") << QStringLiteral("mail:read:work:42");
        // An account may hold colons itself, so the last colon divides: account "a:b", uid "7".
        QTest::newRow("account with a colon") << QStringLiteral("a:b:7") << QStringLiteral("mail:read:a:b:7");
        QTest::newRow("no account") << QStringLiteral(":42") << QString();
        QTest::newRow("uid not decimal") << QStringLiteral("work:4x") << QString();
        QTest::newRow("no colon") << QStringLiteral("work") << QString();
    }

    void mailRoutesNeedAnAccountAndADecimalUid()
    {
        QFETCH(QString, mail);
        QFETCH(QString, route);
        Todo todo;
        todo.mail = mail;
        QCOMPARE(Todos::mailRoute(todo), route.isEmpty() ? std::nullopt : std::optional(route));
    }

    void thePickerFindsByNameAndStopsAtForty()
    {
        std::vector<FolderCache> folders{draftProject(QStringLiteral("beta")), draftProject(QStringLiteral("Alpha")),
                                         draftProject(QStringLiteral("alphabet"))};
        // Case does not count: "ALP" finds Alpha and alphabet, but not beta.
        std::vector<FolderCache> hits = ProjectNames::matching(folders, QStringLiteral("ALP"));
        QCOMPARE(hits.size(), size_t(2));
        QCOMPARE(hits[0].displayName, QStringLiteral("Alpha"));
        for (int i = 0; i < 50; ++i)
            folders.push_back(draftProject(QStringLiteral("p%1").arg(i)));
        // An empty search matches every folder, here 3 + 50 = 53, so it is pickLimit that sets the
        // length.
        QCOMPARE(ProjectNames::matching(folders, QString()).size(), size_t(ProjectNames::pickLimit));
        // No folder in the list has this path, so the name is the last part of the path, without
        // its closing slash.
        QCOMPARE(ProjectNames::of(folders, QStringLiteral("/gone/zeta/")), QStringLiteral("zeta"));
    }
};

TAVRIN_TEST(TodoDraftTest)
#include "TodoDraftTest.moc"
