/*
 * Turns project rows into prompt text and reads the grouping answer back into clusters. The
 * grouping prompt identifies projects by display name alone, and parseGrouping resolves those
 * names against the candidates it is handed, so both calls need the same list. Each prompt closes
 * with the reply format it wants, which ties the JSON keys and typ words written here to the code
 * that reads the answers. No state is kept between calls.
 */
#include "Tavrin/Lifecycle/ResonancePrompts.h"

#include "Tavrin/Lifecycle/ResonanceEngine.h"
#include "common/Json.h"

namespace tavrin::ResonancePrompts {

qint64 gem(const FolderCache& row)
{
    return row.gemScore().value_or(0);
}

qint64 idleDays(const FolderCache& row)
{
    return row.data ? row.data->git.staleDays.value_or(0) : 0;
}

QString description(const FolderCache& row)
{
    // The data, its report and the vision can each be absent, so they are tested from the outside
    // in before the dereference. A vision that is present but empty still wins over the AI note.
    if (row.data && row.data->report && row.data->report->vision)
        return *row.data->report->vision;
    if (row.data && row.data->scoring.aiNote)
        return *row.data->scoring.aiNote;
    return QStringLiteral("—");
}

QString grouping(const std::vector<FolderCache>& candidates)
{
    QStringList lines{
        QStringLiteral("You are Tavrin and see ALL of a user’s projects here with their short vision. Most of them "
                       "are independent of each other. Find ONLY groups with a real, concrete relationship: several "
                       "attempts at the same idea (duplikat), an idea or work that belongs in another project "
                       "(merge), or shared substance that should be used together (synergie). Be strict: when in "
                       "doubt, report NO group. At most 8 groups, the strongest first."),
        QString(), QStringLiteral("Projects:")};
    // One line per project, for example "- Atlas: offline maps (gem 72, idle for 14d)". No ids are
    // sent, so the display name is the only handle the answer has for a project.
    for (const FolderCache& row : candidates)
        lines << QStringLiteral("- ") + row.displayName + QStringLiteral(": ") + description(row)
                + QStringLiteral(" (gem %1, idle for %2d)").arg(gem(row)).arg(idleDays(row));
    // parseGrouping reads clusters, projekte, typ, begruendung and empfehlung as required and
    // merge_ziel as optional, so a renamed key has to change in both places.
    lines
        << QString() << QStringLiteral("Return ONLY this JSON (no Markdown, no explanation):")
        << QStringLiteral(
               R"({"clusters":[{"projekte":["<exact name>","<exact name>"],"typ":"duplikat|merge|synergie","begruendung":"<1-2 sentences in English>","empfehlung":"<one concrete action in English>","merge_ziel":"<project name or null>"}]})");
    return lines.join(QLatin1Char('\n'));
}

QString verdict(const ResonanceCluster& cluster, const std::vector<FolderCache>& members)
{
    // The cast truncates, so a similarity of 0.456 is sent as 45%.
    QStringList lines{QStringLiteral("You are Tavrin and know the user’s project portfolio. These projects are "
                                     "strikingly similar in meaning (max. similarity %1%):")
                          .arg(qint64(cluster.maxSimilarity * 100)),
                      QString()};
    for (const FolderCache& row : members) {
        QString line = QStringLiteral("- ") + row.displayName
            + QStringLiteral(": gem %1, idle for %2d, vision: ").arg(gem(row)).arg(idleDays(row)) + description(row);
        // The weakest dimension is added only if the report has dimensions and one of them can be
        // picked; otherwise the line ends with the description.
        if (row.data && row.data->report && row.data->report->dimensions)
            if (const auto weakest = DimensionScore::weakest(*row.data->report->dimensions))
                line += QStringLiteral(", weakest dimension: ") + weakest->label
                    + QStringLiteral(" (%1/100)").arg(weakest->value);
        lines << line;
    }
    // The extra typ unabhaengig lets the model reject a cluster that has already been formed,
    // whereas the grouping prompt tells it to leave unrelated projects out.
    lines
        << QString()
        << QStringLiteral("Judge the relationship honestly: a real duplicate (two attempts at the same idea, "
                          "duplikat)? Does an idea or work belong in another project (merge)? Do they only share "
                          "techniques (synergie)? Or independent despite the similarity (unabhaengig)?")
        << QStringLiteral("Return ONLY this JSON (no Markdown, no explanation):")
        << QStringLiteral(
               R"({"typ":"duplikat|merge|synergie|unabhaengig","begruendung":"<1-2 sentences in English>","empfehlung":"<one concrete action in English>","merge_ziel":"<project name or null>"})");
    return lines.join(QLatin1Char('\n'));
}

QString mergePlan(const std::vector<FolderCache>& members, const std::optional<ResonanceVerdict>& verdict)
{
    QStringList lines{QStringLiteral("You are Tavrin. These projects are duplicates or merge candidates:")};
    // The path tells apart projects that share a display name.
    for (const FolderCache& row : members)
        lines << QStringLiteral("- ") + row.displayName + QStringLiteral(" (path: ") + row.path + QStringLiteral("): ")
                + description(row);
    // Without a verdict this adds an empty string, so two blank lines instead of one precede the
    // instruction.
    lines << (verdict ? QStringLiteral("Verdict so far: ") + verdict->begruendung + QStringLiteral(" Recommendation: ")
                      + verdict->empfehlung
                      : QString());
    lines << QString()
          << QStringLiteral("Write a concrete merge plan as a numbered list (3–6 steps, in English, 1 line each): what "
                            "moves into which project, what can be deleted or retired, and what is the sensible first "
                            "step today. No intro, only the list.");
    return lines.join(QLatin1Char('\n'));
}

std::optional<Grouping> parseGrouping(const QString& answer, const std::vector<FolderCache>& candidates)
{
    // Cutting from the first opening to the last closing brace drops prose or a code fence around
    // the object. In "Sure: {"clusters":[]} ok" first is 6 and last is 20, which leaves the 15
    // characters of the object.
    const qsizetype first = answer.indexOf(QLatin1Char('{'));
    const qsizetype last = answer.lastIndexOf(QLatin1Char('}'));
    // The second test covers a missing closing brace, where last is -1, as well as one that stands
    // only before the opening brace.
    if (first < 0 || last <= first)
        return std::nullopt;
    Grouping grouping;
    // The try spans the whole loop, so one group that fails to decode discards the groups
    // collected before it. An empty clusters array is different: it gives a present but empty
    // Grouping.
    try {
        const json::ObjectReader result(json::parseObject(answer.mid(first, last - first + 1).toUtf8()));
        for (const QJsonValue& group : result.required<QJsonArray>(QStringLiteral("clusters"))) {
            const json::ObjectReader c(group);
            const auto names = c.required<std::vector<QString>>(QStringLiteral("projekte"));
            const ResonanceVerdict verdict{
                c.required<QString>(QStringLiteral("typ")), c.required<QString>(QStringLiteral("begruendung")),
                c.required<QString>(QStringLiteral("empfehlung")), c.optional<QString>(QStringLiteral("merge_ziel"))};
            QList<QUuid> members;
            // Each name takes the first candidate that matches it, and the break keeps a shared
            // display name from adding several rows. A name without a match is passed over, so a
            // group of three with one unknown name still goes through with two members.
            for (const QString& name : names)
                for (const FolderCache& row : candidates)
                    if (row.displayName.toLower() == name.toLower()) {
                        members << row.id;
                        break;
                    }
            if (members.size() < 2)
                continue;
            // The comparison is exact, and every other word, synergie included, becomes
            // ueberlappung.
            const ResonanceCluster::Kind kind = verdict.typ == QLatin1String("duplikat")
                ? ResonanceCluster::Kind::duplikat
                : verdict.typ == QLatin1String("merge") ? ResonanceCluster::Kind::mergeKandidat
                                                        : ResonanceCluster::Kind::ueberlappung;
            // The answer carries no measured similarity, so 0 is stored, which
            // ResonanceTexts::similarity turns into no text. The id is derived from the members
            // and also keys the verdict to its cluster.
            const ResonanceCluster cluster{ResonanceEngine::clusterId(members), members, 0, kind};
            grouping.verdicts.insert(cluster.id, verdict);
            grouping.clusters.push_back(cluster);
        }
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
    return grouping;
}

} // namespace tavrin::ResonancePrompts
