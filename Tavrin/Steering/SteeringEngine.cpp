/*
 * Turns one project's signals into one proposal by trying rules in a fixed order and returning at
 * the first that matches. proposeOwn sends a project without a stale-day count or a commit count
 * to proposeUnscanned and the others to proposeScanned, which reads both values unchecked. The
 * scanned rules share the day counts and strength that derive works out first, and later rules
 * rely on what earlier ones ruled out. Each proposal carries a rule name, which the post steps
 * test by prefix and extend.
 */
#include "Tavrin/Steering/SteeringEngine.h"

#include "common/Formatters.h"
#include "common/Text.h"

#include <limits>

namespace tavrin::SteeringEngine {

namespace {

using Verdict = PortfolioDecision::Verdict;

// The largest day count stands for "no work at all" and is worded as such instead of as a number
// of days.
constexpr qint64 never = std::numeric_limits<qint64>::max();

QString number(qint64 n)
{
    return QString::number(n);
}

Proposal make(Verdict verdict, Confidence confidence, QStringList reasons, const char* rule)
{
    return Proposal{verdict, confidence, std::move(reasons), std::nullopt, QString::fromUtf8(rule), false};
}

Proposal mergeInto(const QString& target, Confidence confidence, const QString& reason, const char* rule)
{
    Proposal p = make(Verdict::Merge, confidence, {reason}, rule);
    p.mergeInto = target;
    return p;
}

QString favoriteText(qint64 favorite)
{
    return QStringLiteral("You gave it ") + number(favorite) + QStringLiteral(" Brummholts");
}

// Order decides the wording: a favorite of 4 or more hides a recent push, and a push hides a
// recent session. What is left becomes an open park, with a reason that says why there are no
// figures.
Proposal proposeUnscanned(const Signals& s)
{
    if (s.favorite && *s.favorite >= 4)
        return make(Verdict::Weiter, Confidence::Klar, {favoriteText(*s.favorite)}, "favorite");
    if (s.githubPushDays && *s.githubPushDays <= 21)
        return make(Verdict::Weiter, Confidence::Wahrscheinlich,
                    {QStringLiteral("GitHub push ") + formatters::daysAgo(*s.githubPushDays),
                     QStringLiteral("no local scan yet")},
                    "active-github");
    if (s.claudeSessionDays && *s.claudeSessionDays <= 21)
        return make(Verdict::Weiter, Confidence::Wahrscheinlich,
                    {QStringLiteral("Claude session ") + formatters::daysAgo(*s.claudeSessionDays),
                     QStringLiteral("no commit yet")},
                    "active");
    // Scanning again would change nothing: git refused the folder, or it holds no commit.
    if (s.gitUnreadable)
        return make(Verdict::Park, Confidence::Offen,
                    {QStringLiteral("Git cannot read this repository — check its owner, permissions and .git folder")},
                    "unreadable");
    // Tests for an absent count after a scan; a stored count of 0 does not match here.
    if (s.gitScanned && !s.totalCommits)
        return make(Verdict::Park, Confidence::Offen, {QStringLiteral("Empty repository — no commit yet")},
                    "empty-repo");
    return make(Verdict::Park, Confidence::Offen, {QStringLiteral("No git scan yet — scan first, then decide")},
                "unscanned");
}

// The values the scanned-project rules share.
struct Derived {
    qint64 stale = 0;
    qint64 quiet = 0;
    qint64 idle = 0;
    QString lastWork;
    std::optional<QString> githubNote;
    bool strongByImpact = false;
    bool strong = false;
    QString label;
};

// Needs staleDays to be set, which proposeOwn has checked.
Derived derive(const Signals& s)
{
    Derived d;
    d.stale = *s.staleDays;
    const qint64 pushOrStale = s.githubPushDays.value_or(d.stale);
    // quiet counts from the newer of commit and push, idle also takes in the agent session. With a
    // commit 100 days ago, a push 30 and a session 5, stale is 100, quiet 30 and idle 5.
    d.quiet = std::min(d.stale, pushOrStale);
    d.idle = s.claudeSessionDays ? std::min(d.quiet, *s.claudeSessionDays) : d.quiet;
    d.lastWork = d.idle == never ? QStringLiteral("never") : formatters::daysAgo(d.idle);
    // The note explains a push newer than the local commit, and is left out when a session is
    // newer still, because lastWork then describes the session and not the push.
    if (s.githubPushDays && *s.githubPushDays < d.stale && d.idle == d.quiet)
        d.githubNote = QStringLiteral("GitHub push ") + formatters::daysAgo(d.quiet)
            + QStringLiteral(", quiet locally for ")
            + text::counted(d.stale, QStringLiteral("day"), QStringLiteral("days"));
    d.strongByImpact = s.impact && *s.impact >= 70;
    d.strong = d.strongByImpact || (s.gemScore && *s.gemScore >= 65);
    // Impact names the strength when it reaches 70, even if the gem score is high too; otherwise
    // the label falls back to the gem score, with 0 for a missing one.
    d.label = d.strongByImpact ? QStringLiteral("Impact ") + number(*s.impact)
                               : QStringLiteral("Gem ") + number(s.gemScore.value_or(0));
    return d;
}

QStringList withNote(QStringList reasons, const std::optional<QString>& note)
{
    if (note)
        reasons << *note;
    return reasons;
}

void addProgress(QStringList& reasons, const Signals& s)
{
    if (s.progress)
        reasons << number(*s.progress) + QStringLiteral("% done");
}

// The weaker the gem score, the less quiet time it takes: up to 44 needs 91 days, up to 54 needs
// 181, up to 64 needs 366. So a gem of 50 passes at 200 days but not at 100. Without a gem score
// nothing is judged weak.
bool coldWeak(const Signals& s, const Derived& d)
{
    if (d.strongByImpact || !s.gemScore || *s.gemScore > 64)
        return false;
    const qint64 gem = *s.gemScore;
    return (d.quiet >= 181 && gem <= 54) || (d.quiet >= 91 && gem <= 44) || d.quiet >= 366;
}

Proposal proposeScanned(const Signals& s)
{
    const Derived d = derive(s);
    if (s.favorite && *s.favorite >= 4) {
        // A favorite is proposed to continue either way; after 180 idle days only the confidence
        // drops, and the reason turns into a question.
        if (d.idle <= 180)
            return make(Verdict::Weiter, Confidence::Klar, {favoriteText(*s.favorite)}, "favorite");
        return make(
            Verdict::Weiter, Confidence::Offen,
            {favoriteText(*s.favorite),
             QStringLiteral("but untouched for ") + number(d.idle) + QStringLiteral(" days — does that still hold?")},
            "favorite-stale");
    }
    if (d.idle <= 21) {
        QStringList reasons = withNote({QStringLiteral("Last worked on ") + d.lastWork}, d.githubNote);
        // Here idle is at most 21, so a quiet of 22 or more means that only the session made the
        // project recent. Quiet 40 with a session 3 days ago gives a probable continue, not a
        // clear one.
        const bool sessionOnly = d.quiet >= 22;
        if (sessionOnly)
            reasons << QStringLiteral("Claude session, no commit yet");
        return make(Verdict::Weiter, sessionOnly ? Confidence::Wahrscheinlich : Confidence::Klar, reasons, "active");
    }
    // Merge rules come after the activity rules, so a duplicate still being worked on is not
    // proposed for merging.
    if (s.duplicateOf)
        return mergeInto(*s.duplicateOf, Confidence::Klar, QStringLiteral("Duplicate attempt of ") + *s.duplicateOf,
                         "duplicate");
    if (s.nameFamilyOf)
        return mergeInto(*s.nameFamilyOf, Confidence::Offen,
                         QStringLiteral("Same name as ") + *s.nameFamilyOf
                             + QStringLiteral(" — probably an earlier attempt"),
                         "name-family");
    const qint64 commits = *s.totalCommits;
    // Progress of 16 or more spares a project with one or two commits; unknown progress does not.
    if (commits <= 2 && d.quiet >= 61 && (!s.progress || *s.progress < 16))
        return make(Verdict::Stopp, Confidence::Klar,
                    {QStringLiteral("Only ") + number(commits) + QStringLiteral(" commit")
                         + (commits == 1 ? QString() : QStringLiteral("s")),
                     QStringLiteral("hardly any substance"),
                     QStringLiteral("quiet for ") + number(d.quiet) + QStringLiteral(" days")},
                    "empty");
    if (s.relevance == RelevanceVerdict::Status::Obsolete)
        return make(Verdict::Stopp, Confidence::Wahrscheinlich,
                    {QStringLiteral("Idea obsolete: ")
                     + s.relevanceReason.value_or(QStringLiteral("the premise no longer holds"))},
                    "obsolete");
    if (s.mergeCandidateInto)
        return mergeInto(*s.mergeCandidateInto, Confidence::Wahrscheinlich,
                         QStringLiteral("Belongs in ") + *s.mergeCandidateInto + QStringLiteral(" per the resonances"),
                         "resonance-merge");
    if (coldWeak(s, d))
        return make(Verdict::Stopp, Confidence::Wahrscheinlich,
                    {QStringLiteral("Quiet for ") + number(d.quiet) + QStringLiteral(" days"),
                     QStringLiteral("Gem ") + number(*s.gemScore)},
                    "cold-weak");
    // Must follow the stop and merge rules: a project idle for 22 to 60 days continues only if
    // none of them matched.
    if (d.idle <= 60)
        return make(Verdict::Weiter, Confidence::Wahrscheinlich,
                    withNote({QStringLiteral("Last worked on ") + d.lastWork}, d.githubNote), "recent");
    if (!d.strong) {
        QStringList reasons{QStringLiteral("Quiet for ") + number(d.quiet) + QStringLiteral(" days")};
        if (s.gemScore)
            reasons << QStringLiteral("Gem ") + number(*s.gemScore);
        addProgress(reasons, s);
        // Not strong means a gem score below 65, so 55 to 64 parks, while a lower or missing score
        // proposes a stop.
        const bool worthKeeping = s.gemScore && *s.gemScore >= 55;
        return make(worthKeeping ? Verdict::Park : Verdict::Stopp, Confidence::Offen, reasons, "unclear");
    }
    // From here on the project is strong and idle for at least 61 days. Near completion is tested
    // before the long-idle stop, so 80% done and idle for 300 days still asks whether to finish.
    if (s.progress && *s.progress >= 75)
        return make(Verdict::Weiter, Confidence::Offen,
                    {QStringLiteral("Strong idea (") + d.label + QStringLiteral("), ") + number(*s.progress)
                         + QStringLiteral("% done"),
                     QStringLiteral("quiet for ") + number(d.idle) + QStringLiteral(" days — finish or let go?")},
                    "strong-near-done");
    if (d.idle >= 181) {
        QStringList reasons{QStringLiteral("Strong idea (") + d.label + QStringLiteral("), but untouched for ")
                            + number(d.idle) + QStringLiteral(" days")};
        addProgress(reasons, s);
        return make(Verdict::Stopp, Confidence::Wahrscheinlich, reasons, "strong-cold");
    }
    // What remains is a strong project idle for 61 to 180 days.
    QStringList reasons{QStringLiteral("Strong idea (") + d.label + u')',
                        QStringLiteral("quiet for ") + number(d.quiet) + QStringLiteral(" days")};
    addProgress(reasons, s);
    return make(Verdict::Park, Confidence::Wahrscheinlich, reasons, "strong-dormant");
}

} // namespace

qint64 wholeDays(const QDateTime& from, const QDateTime& to)
{
    // A partial day is dropped: 86399 seconds give 0 days, 90000 give 1. The result is negative
    // when `to` lies before `from`.
    return from.secsTo(to) / 86400;
}

std::optional<qint64> liveStaleDays(const std::optional<QString>& lastCommitDate, std::optional<qint64> stored,
                                    const QDateTime& now)
{
    const auto commit = plainIsoDate(lastCommitDate);
    if (!commit)
        return stored;
    // A commit dated after `now` counts as 0 days, not as a negative age.
    return std::max<qint64>(0, wholeDays(*commit, now));
}

Proposal proposeOwn(const Signals& signals)
{
    // This check is what lets proposeScanned and derive dereference both values.
    if (!signals.staleDays || !signals.totalCommits)
        return proposeUnscanned(signals);
    return proposeScanned(signals);
}

} // namespace tavrin::SteeringEngine
