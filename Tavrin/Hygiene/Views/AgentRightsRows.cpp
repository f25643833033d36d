/*
 * Turns a permissions report into the texts and list rows of the page, without state of its own.
 * rows is the main path: it puts unread files first, then recent removals, then the groups that
 * sections splits the sources into, each source as a header, its flagged rules and a fold for the
 * common ones. Row keys carry the path or index by which the page later finds what was clicked, so
 * their format is a contract with the page. The remaining functions word the page's heading, the
 * source lines and the question before a removal.
 */
#include "Tavrin/Hygiene/Views/AgentRightsRows.h"

#include "Tavrin/Hygiene/ProcessCommands.h"
#include "Tavrin/Hygiene/Views/HygieneTexts.h"
#include "common/AbbreviatedPath.h"
#include "common/Formatters.h"

#include <QTimeZone>

#include <algorithm>

namespace tavrin::AgentRightsRows {

namespace {

using AgentRights::Level;
using AgentRights::Source;
using Kind = AgentRights::Source::Kind;

// The heading "Changed in the last 14 days" in rows spells this number out, so the two must change
// together.
constexpr int recentDays = 14;
constexpr int removalsShown = 8;
constexpr int rulesListed = 10;

// Adds a plain "s" for counts other than 1: "0 rules", "1 rule", "2 rules". Words with an
// irregular plural don't fit.
QString plural(qsizetype count, const QString& word)
{
    return QString::number(count) + u' ' + word + (count == 1 ? QString() : QStringLiteral("s"));
}

QString projectName(const Source& source)
{
    return source.project.value_or(QStringLiteral("Project"));
}

// Only the personal settings file can be edited from here, and the rule must be an element of
// source.rules. A row for anything else gets no Remove button.
bool removable(const Source& source, const AgentRights::Rule& rule)
{
    return source.kind == Kind::claudeLocal && std::ranges::find(source.rules, rule) != source.rules.end();
}

// `index` must be unique within the source, as path and index together form the key. The title has
// to stay the bare rule text, since the page hands it on as the rule to remove.
ListRow ruleRow(const Source& source, const AgentRights::Rule& rule, qsizetype index)
{
    ListRow row = ListRow::item(QStringLiteral("rule:%1:%2").arg(source.path).arg(index), rule.text, rule.why,
                                std::nullopt, QString());
    row.titleWeight = QFont::Normal;
    row.titleLines = 2;
    row.pills = {AgentRights::label(rule.level)};
    row.subtitleLook = rule.level == Level::weit ? ListRow::SubtitleLook::alert : ListRow::SubtitleLook::quiet;
    if (removable(source, rule))
        row.actions = {RowAction::offered(removeOne)};
    return row;
}

void addSource(std::vector<ListRow>& shown, const Source& source, const Inputs& inputs)
{
    ListRow header = ListRow::item(QStringLiteral("src:") + source.path, sourceTitle(source),
                                   sourceDetail(source, inputs.home), std::nullopt, QString());
    header.markSpace = false;
    // The label ends in the number of rules, so the page recognises the action by removeAllLead
    // alone. An empty file offers nothing to remove.
    if (source.kind == Kind::claudeLocal && !source.rules.empty())
        header.actions << RowAction::offered(removeAllLead + QString::number(source.rules.size()) + u'…');
    header.actions << RowAction::offered(showFile);
    shown.push_back(std::move(header));
    const std::vector<AgentRights::Rule> flagged = source.flagged();
    for (qsizetype i = 0; i < qsizetype(flagged.size()); ++i)
        shown.push_back(ruleRow(source, flagged[size_t(i)], i));
    std::vector<AgentRights::Rule> common;
    // Rules of level normal go behind the fold; the rows above it come from flagged().
    std::ranges::copy_if(source.rules, std::back_inserter(common),
                         [](const AgentRights::Rule& rule) { return rule.level == Level::normal; });
    if (common.empty())
        return;
    const bool open = inputs.open.contains(source.path);
    // The fold line itself is shown open or closed and carries the count, so a closed fold still
    // tells how many rules it hides.
    shown.push_back(ListRow::link(QStringLiteral("fold:") + source.path,
                                  (open ? QStringLiteral("▾ ") : QStringLiteral("▸ "))
                                      + plural(qsizetype(common.size()), QStringLiteral("common rule"))));
    if (!open)
        return;
    // Numbering goes on after the flagged rules: with 3 flagged ones the first common rule gets
    // index 3, which keeps the keys distinct.
    for (qsizetype i = 0; i < qsizetype(common.size()); ++i)
        shown.push_back(ruleRow(source, common[size_t(i)], qsizetype(flagged.size()) + i));
}

void addSection(std::vector<ListRow>& shown, const QString& key, const QString& title,
                const std::vector<Source>& sources, const Inputs& inputs)
{
    // A group without sources gets no heading either.
    if (sources.empty())
        return;
    shown.push_back(ListRow::section(key, title));
    for (const Source& source : sources)
        addSource(shown, source, inputs);
}

// `index` is the removal's position in inputs.removals; the page uses it to look the removal up
// again for undo.
ListRow removalRow(const AgentRights::Removal& removal, qsizetype index, const QDateTime& now)
{
    // removal.at counts seconds while Qt expects milliseconds: 90 becomes 90000.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(qint64(removal.at * 1000), QTimeZone::utc());
    ListRow row = ListRow::item(QStringLiteral("undo:%1").arg(index), removal.project,
                                plural(removal.rules.size(), QStringLiteral("rule")) + QStringLiteral(" · ")
                                    + formatters::relativeNamed(at, now) + QStringLiteral(" · backup kept"),
                                std::nullopt, QString());
    row.titleWeight = QFont::Normal;
    row.markSpace = false;
    row.actions = {RowAction::offered(undo,
                                      QStringLiteral("Puts exactly these rules back into the file; whatever "
                                                     "was added since stays."))};
    return row;
}

} // namespace

QString when(const std::optional<AgentRights::Report>& report, bool scanning, const QDateTime& now)
{
    return HygieneTexts::checkedLine(report ? std::optional(report->checkedAt) : std::nullopt, scanning, now);
}

std::optional<QString> meta(const std::optional<AgentRights::Report>& report)
{
    if (!report)
        return std::nullopt;
    const std::vector<Source> projects = report->projects();
    // A source counts once, however many of its rules are at Level::weit.
    const auto wideOpen = std::ranges::count_if(projects, [](const Source& source) {
        return std::ranges::any_of(source.flagged(), [](const AgentRights::Rule& r) { return r.level == Level::weit; });
    });
    return QStringLiteral("%1 rules in %2 files · %3 projects with rules that allow everything")
        .arg(report->ruleCount())
        .arg(projects.size())
        .arg(wideOpen);
}

QString sourceTitle(const Source& source)
{
    // There is no default case, so a compiler that checks switches over enums can point out a kind
    // added later. codex leaves the switch for the return below it, which gives the function a
    // result on each path.
    switch (source.kind) {
    case Kind::claudeGlobal:
        return QStringLiteral("Claude Code · ") + LoadWatch::lastPathComponent(source.path);
    case Kind::claudeProject:
        return projectName(source) + QStringLiteral(" · settings.json (in the repo)");
    case Kind::claudeLocal:
        return projectName(source);
    case Kind::codex:
        break;
    }
    return QStringLiteral("Codex · config.toml");
}

// Parts that don't apply are left out rather than shown empty; the path is added in any case, so
// even a file without rules or a known change date gets a line.
QString sourceDetail(const Source& source, const QString& home)
{
    QStringList parts;
    if (source.projectDormant)
        parts << QStringLiteral("dormant project");
    if (!source.rules.empty())
        parts << plural(qsizetype(source.rules.size()), QStringLiteral("rule"));
    if (source.modified)
        parts << QStringLiteral("changed ") + HygieneTexts::dayText(*source.modified);
    parts << abbreviatedPath(source.path, home);
    return parts.join(QStringLiteral(" · "));
}

// Puts each project source into one group, with recency first: a file changed yesterday that holds
// flagged rules appears under recent and not again under flagged. Only the sources that are not
// recent are split by whether they have flagged rules.
Sections sections(const AgentRights::Report& report, const QDateTime& now)
{
    Sections split{report.global(), report.recent(now, recentDays), {}, {}};
    // The path identifies a source across the two lists the report returns.
    QSet<QString> recentPaths;
    for (const Source& source : split.recent)
        recentPaths.insert(source.path);
    for (const Source& source : report.projects()) {
        if (recentPaths.contains(source.path))
            continue;
        (source.flagged().empty() ? split.common : split.flagged).push_back(source);
    }
    return split;
}

std::vector<ListRow> rows(const Inputs& inputs)
{
    // Without a report nothing is listed, not even removals that could be undone.
    if (!inputs.report)
        return {};
    std::vector<ListRow> shown;
    // A file that is there but was not read may hold rules: it is named, never taken as none.
    const QStringList& unread = inputs.report->unread;
    if (!unread.isEmpty()) {
        shown.push_back(ListRow::section(QStringLiteral("unread"), QStringLiteral("Not Read")));
        for (qsizetype i = 0; i < unread.size(); ++i) {
            ListRow row = ListRow::warningLine(abbreviatedPath(unread[i], inputs.home));
            // warningLine is given only the text, so the key is set here; the index keeps the
            // lines apart.
            row.key = QStringLiteral("unread:%1").arg(i);
            shown.push_back(std::move(row));
        }
    }
    if (!inputs.removals.empty()) {
        shown.push_back(ListRow::section(QStringLiteral("removed"), QStringLiteral("Recently Removed")));
        // The cut is made at the end, so indexes 0 to 7 still match positions in the full list, as
        // undo needs.
        const qsizetype count = std::min<qsizetype>(removalsShown, qsizetype(inputs.removals.size()));
        for (qsizetype i = 0; i < count; ++i)
            shown.push_back(removalRow(inputs.removals[size_t(i)], i, inputs.now));
    }
    const Sections split = sections(*inputs.report, inputs.now);
    addSection(shown, QStringLiteral("global"), QStringLiteral("For all projects"), split.global, inputs);
    addSection(shown, QStringLiteral("recent"), QStringLiteral("Changed in the last 14 days"), split.recent, inputs);
    addSection(shown, QStringLiteral("flagged"), QStringLiteral("Projects with broad or risky rules"), split.flagged,
               inputs);
    addSection(shown, QStringLiteral("common"), QStringLiteral("Common rules"), split.common, inputs);
    return shown;
}

Question question(const Source& source, const std::set<QString>& rules, bool all)
{
    const QString name = projectName(source);
    Question asked;
    // The number in the message is the size of the set, so rules with equal text count once. The
    // name is filled in last, which keeps a "%1" within it from being taken for a placeholder.
    asked.message = all ? QStringLiteral("Remove all %1 rules of “%2”?").arg(rules.size()).arg(name)
                        : QStringLiteral("Remove the rule from “%1”?").arg(name);
    QStringList listed(rules.begin(), rules.end()); // a set: sorted, each text once
    // With 13 rules this is 3: ten are listed, followed by "… and 3 more". With ten or fewer it is
    // zero or negative, mid keeps the whole list and no such line is added.
    const qsizetype more = listed.size() - rulesListed;
    listed = listed.mid(0, rulesListed);
    QString detail = listed.join(u'\n');
    if (more > 0)
        detail += QStringLiteral("\n… and %1 more").arg(more);
    asked.detail = detail
        + QStringLiteral("\n\nClaude Code asks again in this project afterwards. Tavrin backs up the "
                         "file as it was first.");
    return asked;
}

} // namespace tavrin::AgentRightsRows
