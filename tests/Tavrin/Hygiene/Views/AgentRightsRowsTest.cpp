/*
 * Compares the rows, status texts and removal question of AgentRightsRows with exact expected
 * strings, without a page or a store. The tests build reports from sources made by local(), and
 * rightsLines() flattens the resulting rows into one string each, so that a whole page can be
 * compared as a list. All dates count from rightsNow, which keeps texts such as "2 hours ago" the
 * same on every run.
 */
#include "Tavrin/Hygiene/Views/AgentRightsRows.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using AgentRights::Level;
using AgentRights::Rule;
using AgentRights::Source;
using Kind = AgentRights::Source::Kind;

namespace {

// Ages are subtracted from this moment: 13 days before it is Jun 7, 30 days is May 21 and 40 days
// is May 11.
const QDateTime rightsNow = QDateTime(QDate(2025, 6, 20), QTime(12, 0), QTimeZone::utc());
const Rule common{u"Bash(ls)"_qs, Level::normal, {}};
const Rule risky{u"Bash(rm -rf build)"_qs, Level::riskant, u"deletes files"_qs};
const Rule wide{u"Bash(*)"_qs, Level::weit, u"any command"_qs};

// Makes a personal settings file of the named project. A test that needs another kind of source
// changes the fields afterwards, and has to change kind and path together so that they agree.
Source local(const QString& name, std::vector<Rule> rules, int daysAgo)
{
    Source source;
    source.kind = Kind::claudeLocal;
    source.path = u"/home/me/w/"_qs + name + u"/.claude/settings.local.json"_qs;
    source.project = name;
    source.modified = rightsNow.addDays(-daysAgo);
    source.rules = std::move(rules);
    return source;
}

// "# heading", "> link", or "title | subtitle [pills] {actions}".
QStringList rightsLines(const std::vector<ListRow>& rows)
{
    // Rows that are neither section nor link share the last form, warnings too. The kind of such a
    // row is lost in the text and has to be compared separately.
    QStringList shown;
    for (const ListRow& row : rows) {
        if (row.kind == ListRow::Kind::section)
            shown << u"# "_qs + row.title;
        else if (row.kind == ListRow::Kind::link)
            shown << u"> "_qs + row.title;
        else
            shown << row.title + u" | "_qs + row.subtitle + u" ["_qs + row.pills.join(u',') + u"] {"_qs
                    + RowAction::captions(row.actions).join(u", "_qs) + u'}';
    }
    return shown;
}

} // namespace

// What the Agent Permissions page lists, and its question before a removal.
class AgentRightsRowsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A file changed within 14 days stands only in its section, whatever its rules; the others
    // split by whether anything is flagged. Only personal files offer removal.
    void sectionsAndRows()
    {
        // Starts as a personal file and becomes the project's shared one. Its rows then offer no
        // removal, though its rule is as broad as the one in alpha.
        Source shared = local(u"beta"_qs, {wide}, 30);
        shared.kind = Kind::claudeProject;
        shared.path = u"/home/me/w/beta/.claude/settings.json"_qs;
        // Has neither a project nor a modification time, so its row shows no "changed" date and it
        // stands under "For all projects".
        Source global;
        global.kind = Kind::claudeGlobal;
        global.path = u"/home/me/.claude/settings.json"_qs;
        global.rules = {common};
        // alpha, at 13 days, is just inside the 14-day limit and so stays out of the section for
        // broad rules despite Bash(*). gamma holds the same rule twice, and both count.
        AgentRights::Report report{
            rightsNow,
            {global, local(u"alpha"_qs, {common, wide}, 13), shared, local(u"gamma"_qs, {common, common}, 40)}};
        // 7200 seconds before rightsNow, which the row shows as "2 hours ago". The time is handed
        // over as seconds since the epoch in a double.
        AgentRights::Removal removal{
            u"/x"_qs, u"delta"_qs, {u"Bash(a)"_qs}, double(rightsNow.addSecs(-7200).toSecsSinceEpoch()), u"b"_qs};
        // Folds are opened by the path of their file, so this has to match the path that local()
        // builds for gamma.
        const QString gamma = u"/home/me/w/gamma/.claude/settings.local.json"_qs;
        AgentRightsRows::Inputs inputs{report, {removal}, {}, u"/home/me"_qs, rightsNow};
        const QStringList folded{
            u"# Recently Removed"_qs,
            u"delta | 1 rule · 2 hours ago · backup kept [] {Undo}"_qs,
            u"# For all projects"_qs,
            u"Claude Code · settings.json | 1 rule · ~/.claude/settings.json [] {Show File}"_qs,
            u"> ▸ 1 common rule"_qs,
            u"# Changed in the last 14 days"_qs,
            u"alpha | 2 rules · changed Jun 7, 2025 · ~/w/alpha/.claude/settings.local.json [] {Remove All 2…, Show File}"_qs,
            u"Bash(*) | any command [allows everything] {Remove…}"_qs,
            u"> ▸ 1 common rule"_qs,
            u"# Projects with broad or risky rules"_qs,
            u"beta · settings.json (in the repo) | 1 rule · changed May 21, 2025 · ~/w/beta/.claude/settings.json [] {Show File}"_qs,
            u"Bash(*) | any command [allows everything] {}"_qs,
            u"# Common rules"_qs,
            u"gamma | 2 rules · changed May 11, 2025 · ~/w/gamma/.claude/settings.local.json [] {Remove All 2…, Show File}"_qs,
            u"> ▸ 2 common rules"_qs,
        };
        QCOMPARE(rightsLines(AgentRightsRows::rows(inputs)), folded);
        QCOMPARE(AgentRightsRows::meta(report).value_or(QString()),
                 u"6 rules in 3 files · 2 projects with rules that allow everything"_qs);

        inputs.open = {gamma};
        const QStringList open = rightsLines(AgentRightsRows::rows(inputs));
        // Row 14 is gamma's fold link, the last row while folded. Opened, it turns its arrow and
        // is followed by one row for each rule, so the duplicate appears twice.
        QCOMPARE(open.mid(14),
                 (QStringList{u"> ▾ 2 common rules"_qs, u"Bash(ls) |  [common] {Remove…}"_qs,
                              u"Bash(ls) |  [common] {Remove…}"_qs}));
        // Without removals the whole section goes, heading included.
        inputs.removals.clear();
        QCOMPARE(rightsLines(AgentRightsRows::rows(inputs)).first(), u"# For all projects"_qs);

        // A file that was not read is named first, so that no one takes it for one without rules.
        inputs.report->unread = {u"/home/me/w/zeta/.claude/settings.local.json is not read: it is not plain JSON"_qs,
                                 u"/srv/x/.claude/settings.json is not read: it is a FIFO"_qs};
        const std::vector<ListRow> named = AgentRightsRows::rows(inputs);
        // Only the path below the home folder is shortened to ~; the one under /srv stays in full.
        QCOMPARE(rightsLines(named).mid(0, 4),
                 (QStringList{u"# Not Read"_qs,
                              u"~/w/zeta/.claude/settings.local.json is not read: it is not plain JSON |  [] {}"_qs,
                              u"/srv/x/.claude/settings.json is not read: it is a FIFO |  [] {}"_qs,
                              u"# For all projects"_qs}));
        QCOMPARE(named[1].kind, ListRow::Kind::warning);
        // Unread files are numbered from zero after the heading, so the second one, at row 2, has
        // the key unread:1.
        QCOMPARE(named[2].key, u"unread:1"_qs);
    }

    // Qt Test runs this before statusLines, which is then called once for each row added here.
    void statusLines_data()
    {
        QTest::addColumn<std::optional<AgentRights::Report>>("report");
        QTest::addColumn<bool>("scanning");
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("meta");
        // One day old and without sources: a check that found nothing still yields a line of
        // zeros, unlike a check that never ran.
        const AgentRights::Report empty{rightsNow.addDays(-1), {}};
        QTest::newRow("never checked") << std::optional<AgentRights::Report>() << false << u"not checked yet"_qs
                                       << QString();
        // A running check replaces the age of the report, but the counts of the older report stay
        // in view.
        QTest::newRow("checking, older report kept")
            << std::optional(empty) << true << u"⟳ checking …"_qs
            << u"0 rules in 0 files · 0 projects with rules that allow everything"_qs;
        QTest::newRow("checked yesterday") << std::optional(empty) << false << u"checked yesterday"_qs
                                           << u"0 rules in 0 files · 0 projects with rules that allow everything"_qs;
    }

    void statusLines()
    {
        QFETCH(std::optional<AgentRights::Report>, report);
        QFETCH(bool, scanning);
        QFETCH(QString, when);
        QFETCH(QString, meta);
        QCOMPARE(AgentRightsRows::when(report, scanning, rightsNow), when);
        QCOMPARE(AgentRightsRows::meta(report).value_or(QString()), meta);
    }

    void question_data()
    {
        QTest::addColumn<std::optional<QString>>("project");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail");
        const QString closing =
            u"\n\nClaude Code asks again in this project afterwards. Tavrin backs up the file as it was first."_qs;
        // Without a project name the question falls back to the word "Project".
        QTest::newRow("one rule of a project without a name")
            << std::optional<QString>() << 1 << false << u"Remove the rule from “Project”?"_qs << u"r00"_qs + closing;
        QStringList ten;
        // Padded to two digits, giving r00 to r09, the same form that question() uses for its
        // rules.
        for (int i = 0; i < 10; ++i)
            ten << QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0'));
        // Eleven rules are r00 to r10: the first ten are listed and r10 is only counted, as "1
        // more".
        QTest::newRow("eleven: ten listed, one more")
            << std::optional(u"alpha"_qs) << 11 << true << u"Remove all 11 rules of “alpha”?"_qs
            << ten.join(u'\n') + u"\n… and 1 more"_qs + closing;
    }

    void question()
    {
        QFETCH(std::optional<QString>, project);
        QFETCH(int, count);
        QFETCH(bool, all);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        Source source = local(u"x"_qs, {}, 1);
        source.project = project;
        // The set orders its strings whatever the order of insertion. The padding makes that order
        // follow the numbers; without it r10 would come before r2.
        std::set<QString> rules;
        for (int i = count - 1; i >= 0; --i) // sorted by the question, not by the caller
            rules.insert(QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0')));
        const AgentRightsRows::Question asked = AgentRightsRows::question(source, rules, all);
        QCOMPARE(asked.message, message);
        QCOMPARE(asked.detail, detail);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included below,
// after the class.
TAVRIN_TEST(AgentRightsRowsTest)

#include "AgentRightsRowsTest.moc"
