// The project tools (list_projects, get_project, get_features) and the text builders that the
// candidate and recording tools share with them.

#include "portfolio-library/RorarodorDate.h"
#include "portfolio-library/RorarodorTools.h"

#include "portfolio-library/McpNames.h"

#include "portfolio-library/GoalsFile.h"
#include "portfolio-library/NameKeys.h"

#include "common/AtomicFile.h"
#include "common/Json.h"
#include "common/Text.h"

#include <QCollator>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <map>

namespace tavrin {

namespace {

// Stands in for a missing value, so that it cannot be mistaken for zero.
const QString enDash = QStringLiteral("–");

// A stored 0 prints as “0”; only an absent value becomes the dash.
QString number(const std::optional<qint64>& value)
{
    return value ? QString::number(*value) : enDash;
}

int compareNames(const QString& a, const QString& b)
{
    // Each thread sets up its own collator on first use and keeps it. That spares building one per
    // comparison and needs no lock, as no collator is shared between threads.
    static thread_local QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b);
}

// The date text of the loop's last round, the key of the portfolio order.
std::optional<QString> lastRoundDate(const ProjectRecord& project)
{
    // The check for an empty list has to come before `back()`. The last round is the last one
    // stored, not the one with the latest date. A last round without a date gives the same result
    // as no round at all.
    if (!project.rorarodor || project.rorarodor->rounds.empty())
        return std::nullopt;
    return project.rorarodor->rounds.back().date;
}

// Puts the text on one line and cuts it to `limit` graphemes, so that no combined character is
// split. The ellipsis counts towards the limit: 200 graphemes with a limit of 160 become 159 plus
// “…”, while exactly 160 stay whole.
QString shortened(QString text, qsizetype limit)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (text::graphemeCount(text) > limit)
        return text::graphemePrefix(text, limit - 1) + QStringLiteral("…");
    return text;
}

// Writes one row of the table whose fixed head stands in `detail`. The cells have to keep the
// order of that head: number, date, source, check, page, one cell per axis, insight.
QString roundRow(const Rorarodor& loop, const RorarodorRound& round)
{
    const auto reference = round.reference();
    QStringList cells{QString::number(loop.number(round)), RorarodorDate::day(round.date), round.source.label(),
                      reference ? QStringLiteral("`") + *reference + QStringLiteral("`") : enDash,
                      (round.live ? QStringLiteral("live ") : QStringLiteral("preview ")) + round.url};
    // The order of `allCases` decides which score lands under which heading, so a changed order or
    // a new axis also needs a change to the table head in `detail`.
    for (const RorarodorAxis axis : rorarodorAxis::allCases)
        cells << number(round.scores[axis]);
    // A pipe in the insight would end the cell early and shift the row, so it becomes a slash.
    cells << QString(round.insight).replace(QLatin1Char('|'), QLatin1Char('/'));
    return QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
}

// The first line is written in any case, with a dash for a missing score and then without “/100”.
// The verdict and the three indented lines appear only when their values are present.
QString demandLines(const ProjectRecord::Demand& demand)
{
    QString text = QStringLiteral("- Demand (plausibility from the repo, no market data): ")
        + (demand.score ? QString::number(*demand.score) + QStringLiteral("/100") : enDash);
    if (demand.verdict)
        text += QStringLiteral(", verdict ") + *demand.verdict;
    text += QLatin1Char('\n');
    if (demand.audience)
        text += QStringLiteral("  - Audience: ") + *demand.audience + QLatin1Char('\n');
    if (demand.riskiestAssumption)
        text += QStringLiteral("  - Riskiest assumption: ") + *demand.riskiestAssumption + QLatin1Char('\n');
    if (demand.cheapestProofStep)
        text += QStringLiteral("  - Cheapest proof: ") + *demand.cheapestProofStep + QLatin1Char('\n');
    return text;
}

// Falls back when the member is missing or is not a string. An empty string is still a string and
// is returned as it is.
QString textMember(const QJsonObject& object, const QString& key, const QString& fallback)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : fallback;
}

} // namespace

RorarodorTools::Result RorarodorTools::listProjects(const QJsonObject& arguments) const
{
    Portfolio loaded = portfolio();
    if (loaded.roots.isEmpty())
        return {QStringLiteral("Tavrin has no watched folders — add one in Tavrin under Settings → Watched Folders."),
                true};

    // Takes only the projects out of `loaded`; its `leftOut` list is still needed at the end of
    // the method.
    std::vector<ProjectRecord> projects = std::move(loaded.projects);
    QStringList labels;
    // Runs one filter if its flag is set and notes its label for the heading. Each filter removes
    // from what the earlier ones left, so several flags together mean that a project must satisfy
    // all of them. An unset flag changes nothing.
    auto keep = [&](const char* argument, const QString& label, auto&& fits) {
        if (!flag(arguments.value(QLatin1String(argument))))
            return;
        std::erase_if(projects, [&](const ProjectRecord& p) { return !fits(p); });
        labels << label;
    };
    keep("only_active", QStringLiteral("active"), [](const ProjectRecord& p) { return p.isActive(); });
    keep("only_with_landing_page", QStringLiteral("with landing page"),
         [](const ProjectRecord& p) { return p.effectiveLandingUrl().has_value(); });
    keep("only_with_rorarodor", QStringLiteral("with loop rounds"),
         [](const ProjectRecord& p) { return p.rorarodor && !p.rorarodor->rounds.empty(); });
    // The search looks at the project name only, not at the path, and finds any part of it
    // regardless of case.
    if (const auto search = string(arguments.value(QStringLiteral("search")))) {
        std::erase_if(projects, [&](const ProjectRecord& p) { return !p.name.contains(*search, Qt::CaseInsensitive); });
        labels << QStringLiteral("“") + *search + QStringLiteral("”");
    }
    // Has to be built after the last filter: `names.compare` is asked by position, and those
    // positions must be the ones in `projects` when sorting starts.
    const NameKeys names(projects);
    sortByIndex(projects, [&](std::size_t a, std::size_t b) {
        // Names are handed over as a callback, so they are compared only when date and impact
        // leave a tie.
        return portfolioOrder(projects[a], projects[b], [&] { return names.compare(a, b); });
    });

    const qsizetype total = qsizetype(projects.size());
    // A missing limit means 50, and values below 1 are raised to 1. The next line caps it at the
    // number of projects: with 3 projects a limit of 50 shows 3, with 120 it shows 50 and the note
    // below reports 70 more.
    const qint64 limit = std::max<qint64>(1, integer(arguments.value(QStringLiteral("limit"))).value_or(50));
    const qsizetype shown = qsizetype(std::min<qint64>(limit, total));

    QString text = QStringLiteral("# Portfolio — ")
        + tavrin::text::counted(total, QStringLiteral("project"), QStringLiteral("projects"));
    if (!labels.isEmpty())
        text += QStringLiteral(" (") + labels.join(QStringLiteral(", ")) + QStringLiteral(")");
    text += QStringLiteral(
        "\n\nImpact = value of the idea · Progress · Effort = remaining work · quiet = days since the last commit. "
        "Loop values: Clarity/Audience/Value/Trust/Next step (1–5).\n\n");
    for (qsizetype i = 0; i < shown; ++i)
        text += line(projects[size_t(i)]) + QLatin1Char('\n');
    if (shown < total)
        text += QStringLiteral("\n… ") + QString::number(total - shown)
            + QStringLiteral(" more. Narrow it down with `search`, filters or a higher `limit`.\n");
    if (total == 0)
        text += QStringLiteral("No projects for this filter.\n");
    // Folders that were left out are reported whatever the filters say, even when no project fits.
    for (const QString& folder : loaded.leftOut)
        text += QStringLiteral("\nLeft out, its name is not UTF-8: `") + mcpNames::visible(folder)
            + QStringLiteral("`\n");
    return {text, false};
}

RorarodorTools::Result RorarodorTools::getProject(const QJsonObject& arguments) const
{
    const auto query = string(arguments.value(QStringLiteral("project")));
    if (!query)
        return {QStringLiteral("`project` missing (folder name or path)."), true};
    // The result holds either the project or a finished failure answer, which is passed on
    // unchanged. `getFeatures` does the same.
    const Resolved resolved = resolve(*query, false);
    if (const auto* failure = std::get_if<Result>(&resolved))
        return *failure;
    // Hands over the goals text, so this answer can contain a goal line; `record` calls `detail`
    // without it.
    return {detail(std::get<ProjectRecord>(resolved), goals), false};
}

RorarodorTools::Result RorarodorTools::getFeatures(const QJsonObject& arguments) const
{
    const auto query = string(arguments.value(QStringLiteral("project")));
    if (!query)
        return {QStringLiteral("`project` missing (folder name or path)."), true};
    const Resolved resolved = resolve(*query, false);
    if (const auto* failure = std::get_if<Result>(&resolved))
        return *failure;
    const auto& project = std::get<ProjectRecord>(resolved);
    // A missing `query` is no error; `features` then lists the whole register.
    return {features(project.path, project.name, string(arguments.value(QStringLiteral("query")))), false};
}

// For callers that have no prepared name keys: it supplies `compareNames` as the tie-breaker of
// the full version below.
bool RorarodorTools::portfolioOrder(const ProjectRecord& a, const ProjectRecord& b)
{
    return portfolioOrder(a, b, [&] { return compareNames(a.name, b.name); });
}

// Answers whether `a` belongs before `b`: later last round first, then higher impact, then name
// ascending. For equal entries it returns false in both directions, as a sort requires.
bool RorarodorTools::portfolioOrder(const ProjectRecord& a, const ProjectRecord& b,
                                    const std::function<int()>& compareTheNames)
{
    const auto keyA = lastRoundDate(a);
    const auto keyB = lastRoundDate(b);
    // Two projects without a date count as equal here, just like two with the same date text, and
    // go on to impact and name.
    if ((!keyA && !keyB) || (keyA && keyB && *keyA == *keyB)) {
        // The -1 puts a project without an impact value behind one with impact 0.
        const qint64 impactA = a.impact.value_or(-1);
        const qint64 impactB = b.impact.value_or(-1);
        if (impactA != impactB)
            return impactA > impactB;
        return compareTheNames() < 0;
    }
    // Dates are compared as text, which works because ISO dates order the same way as strings:
    // “2024-05-02” comes before “2024-04-30” in this descending order. A missing date becomes the
    // empty string and ends up last.
    return keyA.value_or(QString()) > keyB.value_or(QString());
}

// The three ratings are always present, with a dash for a missing one. The quiet days are left out
// when unknown.
QString RorarodorTools::scoreLine(const ProjectRecord& project)
{
    QStringList parts{QStringLiteral("Impact ") + number(project.impact),
                      QStringLiteral("Progress ") + number(project.progress),
                      QStringLiteral("Effort ") + number(project.effort)};
    if (project.staleDays)
        parts << QString::number(*project.staleDays) + QStringLiteral(" days quiet");
    return parts.join(QStringLiteral(" · "));
}

// Returns nothing for a project without rounds, which lets `line` drop the whole loop part.
// Otherwise it describes the last stored round only.
std::optional<QString> RorarodorTools::rorarodorLine(const std::optional<Rorarodor>& loop)
{
    if (!loop || loop->rounds.empty())
        return std::nullopt;
    const RorarodorRound& last = loop->rounds.back();
    return QStringLiteral("round ") + QString::number(loop->number(last)) + QLatin1Char(' ') + last.scores.compact()
        + QStringLiteral(" (") + last.source.label() + QStringLiteral(", ") + RorarodorDate::day(last.date)
        + QStringLiteral(")");
}

QString RorarodorTools::line(const ProjectRecord& project)
{
    QString text = QStringLiteral("- **") + mcpNames::markdown(project.name) + QStringLiteral("** · ")
        + project.statusLabel() + QStringLiteral(" · ") + scoreLine(project);
    if (const auto loop = rorarodorLine(project.rorarodor))
        text += QStringLiteral(" · Loop: ") + *loop;
    text += QStringLiteral("\n  `") + mcpNames::visible(project.path) + QStringLiteral("`");
    if (const auto landing = project.effectiveLandingUrl())
        text += QStringLiteral(" · ") + *landing;
    // Shortened to 160 graphemes to keep the list compact; `detail` prints the same text in full.
    if (project.nextAction)
        text += QStringLiteral("\n  Next action: ") + shortened(*project.nextAction, 160);
    return text;
}

// Everything it prints comes from the two arguments, so `getProject` and `record` can share it.
// Without a goals text the goal line is left out.
QString RorarodorTools::detail(const ProjectRecord& project, const std::optional<QString>& goalsFile)
{
    QString text = QStringLiteral("# ") + mcpNames::markdown(project.name) + QStringLiteral("\n\n");
    text += QStringLiteral("- Path: `") + mcpNames::visible(project.path) + QStringLiteral("`\n");
    text += QStringLiteral("- Status: ") + project.statusLabel() + QLatin1Char('\n');
    text += QStringLiteral("- Rating: ") + scoreLine(project) + QLatin1Char('\n');
    if (project.nextAction)
        text += QStringLiteral("- Next action: ") + *project.nextAction + QLatin1Char('\n');
    if (goalsFile) {
        // A project without an open goal in the goals text gets no goal line.
        if (const auto goal = GoalsFile::nearestOpen(project.path, *goalsFile))
            text += QStringLiteral("- Goal: ") + goal->first + QStringLiteral(" by ") + RorarodorDate::day(goal->second)
                + QLatin1Char('\n');
    }
    if (project.demand)
        text += demandLines(*project.demand);
    text += QStringLiteral("- Landing page: ") + project.effectiveLandingUrl().value_or(QStringLiteral("not known"))
        + QLatin1Char('\n');
    const std::optional<QString> ideaId = project.rorarodor ? project.rorarodor->ideaId : std::nullopt;
    text += QStringLiteral("- MIREVO idea: ") + ideaId.value_or(QStringLiteral("not linked")) + QLatin1Char('\n');
    // `loopSection` in the recording tool searches for exactly this heading with its blank line.
    // If the wording changes here, it has to change there too.
    text += QStringLiteral("\n## Sharpening Loop\n\n");
    if (project.rorarodor && !project.rorarodor->rounds.empty()) {
        const Rorarodor& loop = *project.rorarodor;
        // Eleven columns: five fixed ones, five scores and the insight. `roundRow` fills them by
        // position.
        text += QStringLiteral(
            "| Round | Date | Source | Check | Page | Clar. | Aud. | Value | Trust | Next | Insight |\n"
            "|---|---|---|---|---|---|---|---|---|---|---|\n");
        for (const RorarodorRound& round : loop.rounds)
            text += roundRow(loop, round);
        // The note comes after the table, set off by an empty line, because a line directly below
        // the last row would be read as part of the table.
        if (const auto note = loop.stuckNote())
            text += QLatin1Char('\n') + *note + QLatin1Char('\n');
    } else if (project.effectiveLandingUrl()) {
        text += QStringLiteral("No round yet — the landing page is ready for a first AI pre-check.\n");
    } else {
        text += QStringLiteral("No round yet, no landing page known.\n");
    }
    return text;
}

// Reads the register fresh from the project folder on each call. A missing or unreadable file,
// invalid JSON, a `features` member that is not a list and a single entry that is not an object
// all lead to the same answer, `noRegister`. One malformed entry therefore hides the whole
// register instead of giving an incomplete count.
QString RorarodorTools::features(const QString& path, const QString& name, const std::optional<QString>& query)
{
    const QString noRegister = name + QStringLiteral(" has no Pelor register yet (`.harnisk/pelor/features.json`).");
    const auto bytes = files::readAll(path + QStringLiteral("/.harnisk/pelor/features.json"), files::cap::projectFile);
    if (!bytes)
        return noRegister;
    QJsonObject root;
    try {
        root = json::parseObject(*bytes);
    } catch (const json::DecodeError&) {
        return noRegister;
    }
    const QJsonValue featureList = root.value(QStringLiteral("features"));
    if (!featureList.isArray())
        return noRegister;
    std::vector<QJsonObject> all;
    for (const QJsonValue& feature : featureList.toArray()) {
        if (!feature.isObject())
            return noRegister;
        all.push_back(feature.toObject());
    }

    // Areas are optional: a member that is missing or no list reads as an empty array. Entries
    // without a string `id` are skipped, and an area without a name uses its id as the heading.
    std::vector<std::pair<QString, QString>> areas; // id, heading
    for (const QJsonValue& area : root.value(QStringLiteral("areas")).toArray()) {
        const QJsonObject object = area.toObject();
        if (const QJsonValue id = object.value(QStringLiteral("id")); id.isString())
            areas.emplace_back(id.toString(), textMember(object, QStringLiteral("name"), id.toString()));
    }

    // A missing and an empty query both leave the needle empty, which switches the filter off.
    const QString needle = query.value_or(QString()).toLower();
    std::map<QString, std::vector<QJsonObject>> groups;
    qsizetype kept = 0;
    for (const QJsonObject& feature : all) {
        if (!needle.isEmpty()) {
            QStringList haystack;
            for (const char* key : {"name", "benefit"}) {
                if (const QJsonValue v = feature.value(QLatin1String(key)); v.isString())
                    haystack << v.toString();
            }
            const QJsonValue keywords = feature.value(QStringLiteral("keywords"));
            const QJsonArray words = keywords.toArray();
            // Keywords are searched only if the whole list consists of strings; a single number
            // among them leaves all of them out. Name and benefit are searched in either case.
            if (keywords.isArray()
                && std::all_of(words.begin(), words.end(), [](const QJsonValue& w) { return w.isString(); })) {
                for (const QJsonValue& word : words)
                    haystack << word.toString();
            }
            // The fields are joined with spaces and searched as one lowercase text, so a query of
            // two words can also match where the name ends and the benefit begins.
            if (!haystack.join(QLatin1Char(' ')).toLower().contains(needle))
                continue;
        }
        // A feature without an area is collected under the empty key, so it is still listed.
        // Within a group the order of the register is kept.
        groups[textMember(feature, QStringLiteral("area"), QString())].push_back(feature);
        ++kept;
    }

    // Declared areas come first in their own order, then the areas that only features mention.
    // With “ui” and “core” declared and features in “core”, “misc” and no area, the order is “ui”,
    // “core”, the empty key, “misc”. The `contains` checks keep an area from being printed twice.
    QStringList order;
    for (const auto& area : areas) {
        if (!order.contains(area.first))
            order << area.first;
    }
    for (const auto& group : groups) { // std::map iterates in ascending key order, the empty key first
        if (!order.contains(group.first))
            order << group.first;
    }

    const QString version = textMember(root.value(QStringLiteral("app")).toObject(), QStringLiteral("version"),
                                       QStringLiteral("?"));
    // Both counts are shown, so a filtered answer such as “3 of 40” is recognizable as an excerpt.
    QString text = QStringLiteral("# ") + name + QStringLiteral(": ") + QString::number(kept) + QStringLiteral(" of ")
        + QString::number(all.size()) + QStringLiteral(" features (version ") + version + QStringLiteral(")\n");
    for (const QString& key : order) {
        const auto group = groups.find(key);
        // A declared area whose features were all filtered out, or that never had any, gets no
        // heading.
        if (group == groups.end())
            continue;
        // An undeclared area keeps its key as the heading. If an id is declared twice, the first
        // entry's name is used.
        QString heading = key;
        for (const auto& area : areas) {
            if (area.first == key) {
                heading = area.second;
                break;
            }
        }
        text += QStringLiteral("\n## ") + heading + QLatin1Char('\n');
        for (const QJsonObject& feature : group->second) {
            const QString location = textMember(feature.value(QStringLiteral("location")).toObject(),
                                                QStringLiteral("path"), enDash);
            text += QStringLiteral("- **") + textMember(feature, QStringLiteral("name"), QStringLiteral("?"))
                + QStringLiteral("** (`") + textMember(feature, QStringLiteral("id"), QStringLiteral("?"))
                + QStringLiteral("`, ") + textMember(feature, QStringLiteral("status"), QStringLiteral("?"))
                + QStringLiteral(", since ") + textMember(feature, QStringLiteral("since"), QStringLiteral("?"))
                + QStringLiteral("): ") + textMember(feature, QStringLiteral("benefit"), QString())
                + QStringLiteral(" — Location: ") + location + QLatin1Char('\n');
        }
    }
    return text;
}

// Strict mode makes the parser reject malformed text instead of repairing it. The scheme must be
// http or https, so a bare “example.com” without a scheme is refused.
bool RorarodorTools::isWeb(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
}

// Finds the repo path that a round may be written to, or a failure that says what to do instead.
// Known projects are tried first, then the text is taken as a path. The checks after that run from
// the most specific reason to the most general, so their order decides which message the caller
// sees.
RorarodorTools::Target RorarodorTools::writeTarget(const QString& project) const
{
    const Resolved resolved = resolve(project, true);
    if (const auto* found = std::get_if<ProjectRecord>(&resolved))
        return found->path;
    // Text that is not a path leaves nothing more to try, so the failure from `resolve` is the
    // answer. `std::get` is valid because the project case has already returned.
    if (!Portfolio::isPath(project))
        return std::get<Result>(resolved);
    const QString path = Portfolio::normalize(project);
    // A repo is accepted here even though `resolve` did not find it as a project; `record` may
    // then add a note that its folder is not watched.
    if (Portfolio::isRepo(path))
        return path;
    const QString quoted = QStringLiteral("`") + path + QStringLiteral("`");
    const QFileInfo entry(path);
    // `exists()` follows links and is false for a link whose target is gone. The second test keeps
    // such a link from being reported as not existing, because the entry itself is there.
    if (!entry.exists() && !entry.isSymLink())
        return Result{quoted + QStringLiteral(" does not exist."), true};
    // Reached only when `isRepo` has said no, so a `.git` entry at this point is taken as the mark
    // of a linked worktree.
    if (QFileInfo::exists(path + QStringLiteral("/.git")))
        return Result{
            quoted
                + QStringLiteral(
                    " is a linked worktree, not a project of its own — call again with the path of the main repo."),
            true};
    // The message names the enclosing repo twice, so the caller can repeat the call with that path
    // as it stands.
    if (const auto repo = Portfolio::containingRepo(path))
        return Result{quoted + QStringLiteral(" is not a git repo of its own but a folder in the repo `") + *repo
                          + QStringLiteral("`. If the round belongs to that repo, call again with `project` = `")
                          + *repo + QStringLiteral("`."),
                      true};
    return Result{quoted + QStringLiteral(" is not a git repo — rounds live in a repo’s .wibbelt."), true};
}

} // namespace tavrin
