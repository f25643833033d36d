/*
 * Builds a project's searchable value from a steering row, words it for display, and finds
 * projects by name. The decision or the proposal is chosen once, in fromItem, and the text methods
 * then work from the stored verdict and reason. Matching compares normalised names on both sides,
 * so case, blanks and punctuation do not count.
 */
#include "Tavrin/MenuBar/ProjectEntity.h"

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Records/PortfolioDecision.h"
#include "common/Text.h"

#include <algorithm>

namespace tavrin {

namespace {

using Verdict = PortfolioDecision::Verdict;

// A merge without a target, or with an empty one, falls back to the verdict's general label.
QString verdictLabel(Verdict verdict, const std::optional<QString>& mergeInto)
{
    if (verdict == Verdict::Merge && mergeInto && !mergeInto->isEmpty())
        return QStringLiteral("Merge into ") + *mergeInto;
    return PortfolioDecision::label(verdict);
}

// A user's decision without words of its own carries this placeholder; it says nothing.
const QString placeholderReason = QStringLiteral("Decided by you");

} // namespace

ProjectEntity ProjectEntity::fromItem(const SteeringItem& item, const QDateTime& now)
{
    ProjectEntity entity;
    entity.id = item.path;
    entity.name = item.name;
    entity.decided = item.hasDecision(now);
    // The flag guards the access to item.decision, which is read only in this branch. A decision
    // that no longer counts at `now` leaves the proposal to speak.
    if (entity.decided) {
        entity.verdict = verdictLabel(item.decision->verdict, item.decision->mergeInto);
        entity.reason = item.decision->reason == placeholderReason ? QString() : item.decision->reason;
    } else {
        entity.verdict = verdictLabel(item.proposal.verdict, item.proposal.mergeInto);
        entity.reason = item.proposal.reasons.join(QStringLiteral(" · "));
    }
    entity.vision = item.vision.value_or(QString());
    entity.staleDays = item.staleDays;
    return entity;
}

QString ProjectEntity::statusSentence() const
{
    QString reasonPart;
    // Adds a full stop only where the reason lacks one: "Idle" and "Idle." both end as "Idle."
    if (!reason.isEmpty())
        reasonPart = QLatin1Char(' ') + reason + (reason.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."));
    if (decided)
        return name + QStringLiteral(": you decided ") + verdict + QLatin1Char('.') + reasonPart;
    return name + QStringLiteral(": Tavrin proposes ") + verdict + QStringLiteral(", not decided yet.") + reasonPart;
}

QString ProjectEntity::subtitle() const
{
    return decided ? verdict : QStringLiteral("Proposed: ") + verdict;
}

QString ProjectEntity::contentDescription() const
{
    QStringList parts;
    // Goes through pointers to the members, so the strings are not copied just to be tested.
    for (const QString* part : {&verdict, &reason, &vision}) {
        if (!part->isEmpty())
            parts << *part;
    }
    return parts.join(QStringLiteral(" — "));
}

QStringList ProjectEntity::keywords() const
{
    return {name, verdict, QStringLiteral("Tavrin"), QStringLiteral("project")};
}

ProjectEntity::Snapshot ProjectEntity::snapshot() const
{
    // Filled by position, in the order of Snapshot's fields, which differs from this struct's own.
    // Swapping two of the strings would still compile.
    return {id, name, verdict, reason, vision, decided, staleDays};
}

QString ProjectEntity::normalized(const QString& text)
{
    // Read in place, a scalar at a time, and kept as its own code units: every name is normalised
    // again for each query, and a copy per character cost more than the match itself.
    const QString lower = text.toLower();
    QString kept;
    kept.reserve(lower.size());
    const QChar* units = lower.constData();
    for (qsizetype i = 0; i < lower.size();) {
        // The bound is checked before the next unit is read. A surrogate without its partner is
        // taken as one unit, is neither letter, digit nor mark, and is dropped.
        const bool pair = units[i].isHighSurrogate() && i + 1 < lower.size() && units[i + 1].isLowSurrogate();
        const char32_t scalar = pair ? QChar::surrogateToUcs4(units[i], units[i + 1]) : char32_t(units[i].unicode());
        const qsizetype width = pair ? 2 : 1;
        if (QChar::isLetterOrNumber(scalar) || QChar::isMark(scalar))
            kept.append(units + i, width);
        i += width;
    }
    return kept;
}

std::vector<ProjectEntity> ProjectEntity::matching(const QString& query, const std::vector<ProjectEntity>& entities)
{
    const QString wanted = normalized(query);
    // Every string contains the empty one, so without this return a query of punctuation alone
    // would match each named project.
    if (wanted.isEmpty())
        return {};
    struct Match {
        // Points into the caller's list, which stays unchanged until the matches are copied out
        // below.
        const ProjectEntity* entity;
        bool exact;
        // Counted in graphemes of the original name, so punctuation and blanks lengthen it here
        // although matching ignores them.
        qsizetype length; // of the name as shown
    };
    std::vector<Match> matches;
    for (const ProjectEntity& entity : entities) {
        const QString name = normalized(entity.name);
        if (name.isEmpty())
            continue;
        // A short name inside a long query would match almost any question.
        if (name.contains(wanted) || (name.size() >= 4 && wanted.contains(name)))
            matches.push_back({&entity, name == wanted, text::graphemeCount(entity.name)});
    }
    // Exactness decides first, then length, then the name. Entities equal in all three keep their
    // list order because the sort is stable. For "app", a project "App" precedes "Apps", and that
    // one precedes "My App".
    std::stable_sort(matches.begin(), matches.end(), [](const Match& left, const Match& right) {
        if (left.exact != right.exact)
            return left.exact;
        if (left.length != right.length)
            return left.length < right.length;
        return left.entity->name < right.entity->name;
    });
    std::vector<ProjectEntity> found;
    found.reserve(matches.size());
    for (const Match& match : matches)
        found.push_back(*match.entity);
    return found;
}

} // namespace tavrin
