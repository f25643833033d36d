/*
 * Groups projects by the stem of their name and maps the other names in a group to one chosen
 * member. The one-argument duplicateTargets only computes the stems and hands them to the second
 * overload, which does the grouping and choosing; a caller that already holds the stems can go
 * there directly.
 */
#include "Tavrin/Steering/NameFamilies.h"

#include <QRegularExpression>

#include <limits>

namespace tavrin::SteeringEngine {

QString nameStem(const QString& name)
{
    static const QRegularExpression date(QStringLiteral(R"([-_ ]?20\d{2}-?\d{2}-?\d{2}$)"));
    static const QRegularExpression version(QStringLiteral(R"([-_ ]?v\d+$)"));
    static const QRegularExpression trailingNumber(QStringLiteral(R"([-_ ]?\d+$)"));
    static const QRegularExpression other(QStringLiteral("[^a-z0-9]"));
    QString stem = name.toLower();
    // The order matters because each pattern matches only at the end of what is left.
    // "tool-v2-2024-01-05" loses the date, then "-v2", and gives "tool"; "tool-2024-01-05-v2"
    // hides its date behind the version, loses "-v2" and "-05", and gives "tool202401".
    stem.remove(date);
    stem.remove(version);
    stem.remove(trailingNumber);
    stem.remove(other);
    return stem;
}

QHash<QString, QString> duplicateTargets(const std::vector<FamilyMember>& members)
{
    QStringList stems;
    stems.reserve(qsizetype(members.size()));
    for (const FamilyMember& member : members)
        stems << nameStem(member.name);
    return duplicateTargets(members, stems);
}

QHash<QString, QString> duplicateTargets(const std::vector<FamilyMember>& members, const QStringList& stems)
{
    // Families in order of first appearance, each holding member positions in input order.
    QHash<QString, std::vector<size_t>> families;
    for (size_t i = 0; i < members.size(); ++i) {
        // Stems are matched to members by position, so the list must be at least as long as the
        // members.
        const QString& stem = stems.at(qsizetype(i));
        if (stem.size() >= familyStemLength)
            families[stem].push_back(i);
    }
    // Unknown stale days rank as the largest value, so a member with a known count wins over one
    // without.
    constexpr qint64 absent = std::numeric_limits<qint64>::max();
    QHash<QString, QString> targets;
    for (const auto& family : std::as_const(families)) {
        if (family.size() < 2)
            continue;
        size_t best = family.front();
        for (size_t i : family) {
            const FamilyMember& m = members[i];
            const FamilyMember& b = members[best];
            const qint64 stale = m.staleDays.value_or(absent), bestStale = b.staleDays.value_or(absent);
            // Both comparisons are strict, so a full tie keeps the earlier member. With 3 stale
            // days each, 40 commits beat 10.
            if (stale < bestStale || (stale == bestStale && m.totalCommits.value_or(0) > b.totalCommits.value_or(0)))
                best = i;
        }
        // Compares names, not positions: a second member named like the target gets no entry, so
        // no name points at itself.
        for (size_t i : family)
            if (members[i].name != members[best].name)
                targets.insert(members[i].name, members[best].name);
    }
    return targets;
}

} // namespace tavrin::SteeringEngine
