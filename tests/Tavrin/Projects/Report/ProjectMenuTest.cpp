/*
 * Checks a project's menu, the facts it is built from and the questions asked before archiving or
 * reactivating. Facts are either set by hand, to test entries and questions in isolation, or
 * derived from a cached row and its steering item, to test the derivation itself. ProjectMenu then
 * turns those facts into entries or questions. Entries are compared as one line, so a change in
 * order, symbol, enabled state or separator shows up as a text difference.
 */
#include "Tavrin/Projects/ProjectMenu.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using Action = ProjectMenuEntry::Action;

namespace {

using MenuEdit = std::function<void(ProjectMenuFacts&)>;

// "title/symbol" per entry, "!" before a disabled one and "|" for a separator.
QString menuLine(const std::vector<ProjectMenuEntry>& entries)
{
    QStringList parts;
    for (const ProjectMenuEntry& entry : entries) {
        if (entry.separatorBefore)
            parts << u"|"_qs;
        // The separator mark is written before the entry that carries it, so "| Retire" means the
        // line is drawn above Retire.
        parts << (entry.enabled ? QString() : u"!"_qs) + entry.title + u'/' + entry.symbol;
    }
    return parts.join(u' ');
}

// Builds a decision with a fixed time; the verdict is the one part a caller picks.
PortfolioDecision menuDecision(PortfolioDecision::Verdict verdict)
{
    PortfolioDecision decision;
    decision.verdict = verdict;
    decision.decidedAt = u"2026-11-01T10:00:00Z"_qs;
    return decision;
}

} // namespace

// Lets a table column hold a function, so each row can describe its case as a change to default
// facts.
Q_DECLARE_METATYPE(MenuEdit)

class ProjectMenuTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entries_data()
    {
        QTest::addColumn<MenuEdit>("edit");
        QTest::addColumn<QString>("expected");
        // The edit does nothing, so this row shows what default facts give: all entries enabled,
        // with the wording for an active, unfrozen and unsent project.
        QTest::newRow("record not read yet")
            << MenuEdit([](auto&) {})
            << u"Setup Check (Does It Start?)/testtube.2 | Update Dependencies (AI)/arrow.triangle.2.circlepath "
               "Start Project (AI)/play.circle | Send to Mirevo…/paperplane | Retire/pause.circle Freeze/snowflake | "
               "Archive…/archivebox.fill Delete…/trash"_qs;
        // Each flag alters just its own entry: the check is disabled and renamed, the send entry
        // becomes an update, and Retire and Freeze turn into their opposites with new symbols. The
        // order and the separators stay the same.
        QTest::newRow("retired, frozen, sent, setup check running")
            << MenuEdit([](auto& f) {
                   f.retired = true;
                   f.frozen = true;
                   f.ideaSent = true;
                   f.setupCheckRunning = true;
               })
            << u"!Setup Check Running…/testtube.2 | Update Dependencies (AI)/arrow.triangle.2.circlepath "
               "Start Project (AI)/play.circle | Update Mirevo Draft…/paperplane | Reactivate/arrow.uturn.backward "
               "Unfreeze/drop | Archive…/archivebox.fill Delete…/trash"_qs;
        // Ownership outranks the sent flag. With both set, the entry is disabled and does not
        // offer an update.
        QTest::newRow("someone else's repository, even when sent")
            << MenuEdit([](auto& f) {
                   f.notYours = true;
                   f.ideaSent = true;
               })
            << u"Setup Check (Does It Start?)/testtube.2 | Update Dependencies (AI)/arrow.triangle.2.circlepath "
               "Start Project (AI)/play.circle | !Send to Mirevo (Not Your Repo)/paperplane | Retire/pause.circle "
               "Freeze/snowflake | Archive…/archivebox.fill Delete…/trash"_qs;
    }

    void entries()
    {
        QFETCH(MenuEdit, edit);
        QFETCH(QString, expected);
        ProjectMenuFacts facts;
        facts.name = u"Notes"_qs;
        edit(facts);
        QCOMPARE(menuLine(ProjectMenu::entries(facts)), expected);
    }

    void factsFromTheRow_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<bool>("fork");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<bool>("notYours");
        QTest::newRow("ssh remote") << u"git@github.com:mara/notes.git"_qs << false << u"mara/notes"_qs << false;
        // The slug comes from the address and ownership from the fork flag, so a fork still has
        // its slug while counting as not yours.
        QTest::newRow("web remote of a fork")
            << u"https://github.com/mara/notes"_qs << true << u"mara/notes"_qs << true;
        // The text "github.com" also occurs in this path, but only the host counts; a plain
        // substring search would wrongly yield mara/notes.
        QTest::newRow("another host gives no slug")
            << u"https://example.com/github.com/mara/notes"_qs << false << QString() << false;
    }

    void factsFromTheRow()
    {
        QFETCH(QString, remote);
        QFETCH(bool, fork);
        QFETCH(QString, slug);
        QFETCH(bool, notYours);
        FolderCache row;
        row.displayName = u"Notes"_qs;
        // The row's data is optional and must be filled before the fields below are set through
        // it.
        row.data = WibbeltData{};
        row.data->git.githubUrl = remote;
        row.data->retired = true;
        // The loop is present but has default contents, which separates "has a loop" from "was
        // sent".
        row.data->rorarodor = Rorarodor{};
        SteeringItem steering;
        steering.isFork = fork;
        // The steering item is passed by pointer because a row may have none, and the last
        // argument becomes the setupCheckRunning fact checked below.
        const ProjectMenuFacts facts = ProjectMenuFacts::of(row, &steering, true);
        QCOMPARE(facts.slug.value_or(QString()), slug);
        QCOMPARE(facts.notYours, notYours);
        QVERIFY(facts.retired);
        QVERIFY(!facts.ideaSent); // a loop without an idea id was never sent
        QVERIFY(facts.setupCheckRunning);
        QVERIFY(!ProjectMenuFacts::of(row, nullptr, false).notYours); // no steering row: counts as own
    }

    void archiveQuestionNamesTheRepositoryFirst_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("message");
        const QString fixed = u"The folder moves to _Archive/ — NOTHING is deleted.\n\nTavrin treats the project as "
                              "retired; the analyses stay."_qs;
        // Without a slug the message must start directly with the folder text, with no leftover
        // blank lines.
        QTest::newRow("no repository") << QString() << fixed;
        QTest::newRow("repository") << u"mara/notes"_qs
                                    << u"The GitHub repo mara/notes gets archived (reversible at any time).\n\n"_qs
                + fixed;
    }

    void archiveQuestionNamesTheRepositoryFirst()
    {
        QFETCH(QString, slug);
        QFETCH(QString, message);
        ProjectMenuFacts facts;
        facts.name = u"Notes"_qs;
        // The slug stays unset for an empty column, so the first row tests a missing repository
        // and not one with an empty name.
        if (!slug.isEmpty())
            facts.slug = slug;
        const ProjectQuestion question = ProjectMenu::archiveQuestion(facts);
        QCOMPARE(question.title, u"Archive “Notes”?"_qs);
        QCOMPARE(question.message, message);
        QCOMPARE(question.confirm, u"Archive"_qs);
    }

    void reactivatingAsksOnlyOverADecision_data()
    {
        QTest::addColumn<bool>("retired");
        QTest::addColumn<bool>("decided");
        QTest::addColumn<bool>("asks");
        QTest::newRow("retired with a decision") << true << true << true;
        // With no decision there is nothing to override, so reactivating goes ahead without a
        // question.
        QTest::newRow("retired by hand, no decision") << true << false << false;
        // A decision alone does not lead to a question either; the project must also be retired.
        QTest::newRow("active") << false << true << false;
    }

    void reactivatingAsksOnlyOverADecision()
    {
        QFETCH(bool, retired);
        QFETCH(bool, decided);
        QFETCH(bool, asks);
        ProjectMenuFacts facts;
        facts.name = u"Notes"_qs;
        facts.retired = retired;
        if (decided)
            facts.decision = menuDecision(PortfolioDecision::Verdict::Stopp);
        const auto question = ProjectMenu::reactivateQuestion(facts);
        QCOMPARE(question.has_value(), asks);
        // The texts are checked only when a question exists; the comparison above has already
        // failed the row if one is missing or unexpected.
        if (question) {
            QCOMPARE(question->title, u"Reactivate “Notes”?"_qs);
            // The stored verdict is Stopp, but the question must show it as “Stop”. The full
            // message is printed on failure because contains() alone would not reveal what was
            // there.
            QVERIFY2(question->message.contains(u"“Stop”"_qs), qPrintable(question->message));
            QVERIFY(question->message.contains(u"Undo"_qs));
        }
    }
};

TAVRIN_TEST(ProjectMenuTest)

#include "ProjectMenuTest.moc"
