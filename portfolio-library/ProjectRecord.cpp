/*
 * Condenses a project's JSON record into a flat summary and derives the status text and landing
 * page from it. load() gets the JSON object first, then fills the fields through small lenient
 * readers: a score or text of the wrong type becomes absent and a flag false, without failing the
 * load. A section that is not an object is read as an empty one, and firstOf() settles which of
 * two places supplies a value. The two derived getters use nothing but the fields already filled.
 */
#include "portfolio-library/ProjectRecord.h"

#include "portfolio-library/RorarodorDate.h"
#include "portfolio-library/WibbeltFile.h"

#include <QJsonObject>

#include <cmath>
#include <limits>

namespace tavrin {

namespace {

// The summary's lenient readers: a number cut toward zero (a boolean as 1 or 0).
std::optional<qint64> integer(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Whole numbers go through toInteger, which hands back a stored 64-bit integer exactly; the
    // double has already rounded beyond 2^53, turning 9007199254740993 into 9007199254740992.
    if (std::trunc(number) == number)
        return value.toInteger(qint64(number));
    // Only fractions and NaN get here: 3.9 becomes 3 and -3.9 becomes -3, while NaN stays NaN and
    // is refused by the isfinite test.
    const double cut = std::trunc(number);
    if (!std::isfinite(cut) || cut < double(std::numeric_limits<qint64>::min())
        || cut >= double(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(cut);
}

// A non-empty string; blanks are kept.
std::optional<QString> nonEmptyText(const QJsonValue& value)
{
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

// Stricter than integer(): JSON true or a number equal to 1 counts as set; 2, "true", null and a
// missing key read as false.
bool flag(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    return value.isDouble() && value.toDouble() == 1.0;
}

// Lets load() look up keys in a missing or mistyped section without a check at each place; every
// lookup then gives an undefined value, which the readers turn into absent or false.
QJsonObject objectOrEmpty(const QJsonValue& value)
{
    return value.isObject() ? value.toObject() : QJsonObject();
}

// Falls back on absence, not on the value: a = 0 with b = 5 gives 0.
template <typename T>
std::optional<T> firstOf(std::optional<T> a, std::optional<T> b)
{
    return a ? a : b;
}

ProjectRecord::Demand demandFrom(const QJsonObject& demand)
{
    // The values are matched to Demand's members by position, and four of them share one type, so
    // a changed member order would still compile and swap texts.
    return ProjectRecord::Demand{integer(demand.value(QStringLiteral("demand_score"))),
                                 nonEmptyText(demand.value(QStringLiteral("verdict"))),
                                 nonEmptyText(demand.value(QStringLiteral("audience"))),
                                 nonEmptyText(demand.value(QStringLiteral("riskiest_assumption"))),
                                 nonEmptyText(demand.value(QStringLiteral("cheapest_proof_step")))};
}

} // namespace

std::optional<ProjectRecord> ProjectRecord::load(const QString& path)
{
    QJsonObject object;
    // A failure to read the file ends here as an absent record; what went wrong is dropped with
    // the exception.
    try {
        object = WibbeltFile::readObject(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const QJsonObject scoring = objectOrEmpty(object.value(QStringLiteral("scoring")));
    const QJsonObject report = objectOrEmpty(object.value(QStringLiteral("report")));
    const QJsonObject git = objectOrEmpty(object.value(QStringLiteral("git")));
    const QJsonValue decisionValue = object.value(QStringLiteral("decision"));

    ProjectRecord record;
    record.path = path;
    // Skipping empty sections keeps a trailing slash from giving an empty name: "/work/app/"
    // yields "app".
    record.name = path.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
    // The report outranks scoring for each score separately. A report impact of "7" as text does
    // not count as a number, so scoring's impact is taken instead.
    auto score = [&](const QString& key) { return firstOf(integer(report.value(key)), integer(scoring.value(key))); };
    record.impact = score(QStringLiteral("impact"));
    record.progress = score(QStringLiteral("progress"));
    record.effort = score(QStringLiteral("effort_to_complete"));
    record.staleDays = integer(git.value(QStringLiteral("stale_days")));
    record.retired = flag(object.value(QStringLiteral("retired")));
    record.frozen = flag(object.value(QStringLiteral("frozen")));
    // With a decision of any other type the verdict, merge target and review date stay absent, and
    // statusLabel() falls through to its last line unless the project is frozen.
    if (decisionValue.isObject()) {
        const QJsonObject decision = decisionValue.toObject();
        record.verdict = nonEmptyText(decision.value(QStringLiteral("verdict")));
        record.mergeInto = nonEmptyText(decision.value(QStringLiteral("merge_into")));
        record.reviewAt = nonEmptyText(decision.value(QStringLiteral("review_at")));
    }
    // The precedence differs from the scores: after the report's re-entry action comes scoring's
    // suggestion, and the report's own suggestion is the last resort.
    record.nextAction = firstOf(firstOf(nonEmptyText(report.value(QStringLiteral("re_entry_action"))),
                                        nonEmptyText(scoring.value(QStringLiteral("ai_suggestion")))),
                                nonEmptyText(report.value(QStringLiteral("ai_suggestion"))));
    record.landingUrl = nonEmptyText(object.value(QStringLiteral("landing_url")));
    // An empty demand object still gives a Demand, with all its fields absent; anything but an
    // object leaves demand itself absent.
    if (const QJsonValue demand = report.value(QStringLiteral("demand")); demand.isObject())
        record.demand = demandFrom(demand.toObject());
    record.rorarodor = WibbeltFile::decodeRorarodor(object);
    return record;
}

std::optional<QString> ProjectRecord::effectiveLandingUrl() const
{
    // The loop's address wins as soon as it is present; its content is not looked at.
    if (rorarodor && rorarodor->landingUrl)
        return rorarodor->landingUrl;
    return landingUrl;
}

// The order of the tests is the precedence: frozen hides any verdict, and a known verdict hides
// retired. An absent verdict equals none of the words, so it ends in the last line just like an
// unknown one.
QString ProjectRecord::statusLabel() const
{
    if (frozen)
        return QStringLiteral("Frozen");
    if (verdict == QStringLiteral("weiter"))
        return QStringLiteral("Continue");
    // The review date is stored as text; one that cannot be parsed is shown as it was written.
    if (verdict == QStringLiteral("park"))
        return reviewAt ? QStringLiteral("Parked until ") + RorarodorDate::day(reviewAt) : QStringLiteral("Parked");
    if (verdict == QStringLiteral("stopp"))
        return QStringLiteral("Stopped");
    if (verdict == QStringLiteral("merge"))
        return mergeInto ? QStringLiteral("Merge → ") + *mergeInto : QStringLiteral("Merge");
    return retired ? QStringLiteral("Retired") : QStringLiteral("Undecided");
}

} // namespace tavrin
