// record_rorarodor: validates one sharpening-loop round and writes it into the project's record.

#include "portfolio-library/RorarodorDate.h"
#include "portfolio-library/RorarodorTools.h"

#include "portfolio-library/WibbeltFile.h"

#include "common/Dates.h"

#include <QFileInfo>

namespace tavrin {

namespace {

using ToolResult = RorarodorTools::Result;

// The `true` marks the answer as failed; a successful one carries `false`.
ToolResult refusal(const QString& text)
{
    return {text, true};
}

// Checks every argument in the documented order; the first failure is the answer.
std::variant<RorarodorRound, ToolResult> validatedRound(const QJsonObject& arguments)
{
    auto text = [&](const char* key) { return RorarodorTools::string(arguments.value(QLatin1String(key))); };
    const auto source = text("source");
    if (!source || (*source != QStringLiteral("brisolde") && *source != QStringLiteral("quillonkit")))
        return refusal(QStringLiteral("`source` must be “brisolde” (simulation) or “quillonkit” (real testers)."));
    const bool simulation = *source == QStringLiteral("brisolde");
    const auto checkId = text("check_id");
    const auto qvnOrder = text("qvn_order");
    // Each source needs its own reference: `check_id` for “brisolde”, `qvn_order` for
    // “quillonkit”. The one belonging to the other source is not asked for and not stored.
    if (simulation && !checkId)
        return refusal(QStringLiteral("For source brisolde, `check_id` is required."));
    if (!simulation && !qvnOrder)
        return refusal(QStringLiteral("For source quillonkit, `qvn_order` is required."));
    const auto url = text("url");
    if (!url)
        return refusal(QStringLiteral("`url` missing."));
    const QJsonValue live = arguments.value(QStringLiteral("live"));
    // Besides true and false, the numbers 1 and 0 are accepted. A 2 or the text “true” is refused
    // with the same message as a missing value.
    const bool liveIsNumber = live.isDouble() && (live.toDouble() == 0.0 || live.toDouble() == 1.0);
    if (!live.isBool() && !liveIsNumber)
        return refusal(QStringLiteral("`live` missing (true = live page, false = preview)."));
    const auto insight = text("insight");
    if (!insight)
        return refusal(QStringLiteral("`insight` missing (one sentence of insight)."));

    RorarodorScores scores;
    for (const RorarodorAxis axis : rorarodorAxis::allCases) {
        const QString raw = enumToString(axis);
        // The text deliberately ends inside the bracket; both messages below add the closing one.
        const QString named = QStringLiteral("`") + raw + QStringLiteral("` (") + rorarodorAxis::label(axis);
        const auto value = RorarodorTools::integer(arguments.value(raw));
        // Missing and out of range are separate answers. The bounds are inclusive, so 1 and 5 pass
        // while 0 and 6 are refused, and the first failing axis ends the check.
        if (!value)
            return refusal(named + QStringLiteral(") missing."));
        if (*value < 1 || *value > 5)
            return refusal(named + QStringLiteral(") must be between 1 and 5, was ") + QString::number(*value));
        scores[axis] = *value;
    }

    // Stays empty when no date was sent. A given date is rewritten into one ISO form, which
    // matters because `portfolioOrder` compares dates as text.
    std::optional<QString> date;
    if (const auto given = text("date")) {
        const auto parsed = RorarodorDate::parse(*given);
        if (!parsed)
            return refusal(QStringLiteral("`date` is not an ISO 8601 date: ") + *given);
        date = dates::toIso8601(*parsed);
    }
    // Only checked here, not stored in the round: `record` reads the landing address again and
    // saves it on the loop. The check belongs here so that a bad address is refused before
    // anything is written.
    if (const auto landing = text("landing_url"); landing && !RorarodorTools::isWeb(*landing))
        return refusal(QStringLiteral("`landing_url` must be an http(s) address: ") + *landing);

    RorarodorRound round;
    round.date = date;
    // The number is optional and is passed on as sent, without a range check.
    round.round = RorarodorTools::integer(arguments.value(QStringLiteral("round")));
    round.source = RorarodorRound::Source{*source};
    if (simulation)
        round.checkId = checkId;
    else
        round.qvnOrder = qvnOrder;
    round.url = *url;
    round.live = live.isBool() ? live.toBool() : live.toDouble() == 1.0;
    round.scores = scores;
    round.insight = *insight;
    return round;
}

// The stored round that the new one was written as: same source and the same reference.
RorarodorRound shownRound(const Rorarodor& loop, const RorarodorRound& sent)
{
    // An empty or missing reference never matches, since rounds without one could not be told
    // apart. If no stored round fits, the sent one is returned, so the caller always has something
    // to show.
    const auto reference = sent.reference();
    for (const RorarodorRound& stored : loop.rounds) {
        const auto storedReference = stored.reference();
        if (stored.source == sent.source && storedReference && !storedReference->isEmpty()
            && storedReference == reference)
            return stored;
    }
    return sent;
}

// Cuts off everything up to and including the heading that `detail` writes. It searches from the
// end, because the section comes last in that text. Without the heading the text is returned
// whole.
QString loopSection(const QString& detail)
{
    const QString heading = QStringLiteral("## Sharpening Loop\n\n");
    const qsizetype at = detail.lastIndexOf(heading);
    return at < 0 ? detail : detail.mid(at + heading.size());
}

} // namespace

RorarodorTools::Result RorarodorTools::record(const QJsonObject& arguments) const
{
    const auto project = string(arguments.value(QStringLiteral("project")));
    if (!project)
        return refusal(QStringLiteral("`project` missing."));
    // All arguments are checked before the target is looked up and before the file is touched, so
    // a refused call leaves the project's record as it was.
    const auto validated = validatedRound(arguments);
    if (const auto* failure = std::get_if<ToolResult>(&validated))
        return *failure;
    const RorarodorRound& round = std::get<RorarodorRound>(validated);
    const auto ideaId = string(arguments.value(QStringLiteral("idea_id")));
    const auto landingUrl = string(arguments.value(QStringLiteral("landing_url")));

    const Target target = writeTarget(*project);
    if (const auto* failure = std::get_if<ToolResult>(&target))
        return *failure;
    const QString path = std::get<QString>(target);
    // Has to be asked before the update, which can create the file; afterwards the answer would be
    // yes in either case and the note about a new file would never appear.
    const bool existed = QFileInfo::exists(WibbeltFile::url(path));

    bool added = false;
    Rorarodor loop;
    try {
        // The changes are made to the stored loop inside the callback, and the updated loop comes
        // back as the result. `added` is set in there too and later chooses between “Recorded” and
        // “Updated”. The idea and the landing address are replaced only if they were sent, so a
        // call without them keeps the stored values.
        loop = WibbeltFile::updateRorarodor(path, true, [&](Rorarodor& stored) {
            added = stored.upsert(round);
            if (ideaId)
                stored.ideaId = ideaId;
            if (landingUrl)
                stored.landingUrl = landingUrl;
        });
    } catch (const std::exception& error) {
        // Failures while reading or writing arrive as exceptions and become a failed answer here
        // instead of leaving the tool.
        return refusal(QString::fromStdString(error.what()));
    }

    // The project is loaded again after writing, so the name and the table in the answer come from
    // the file as it now is.
    const auto reread = ProjectRecord::load(path);
    if (!reread)
        return refusal(QString::fromUtf8(WibbeltFile::Failure(WibbeltFile::Failure::Kind::unreadable, path).what()));

    const RorarodorRound shown = shownRound(loop, round);
    QString text = (added ? QStringLiteral("Recorded") : QStringLiteral("Updated")) + QStringLiteral(": round ")
        + QString::number(loop.number(shown)) + QStringLiteral(" for **") + reread->name + QStringLiteral("** (")
        + shown.source.label() + QStringLiteral(", ") + shown.scores.compact() + QStringLiteral(") in `")
        + WibbeltFile::url(path) + QStringLiteral("`.\n");
    if (!existed) {
        text += QStringLiteral("The .wibbelt is newly created (Tavrin had not scanned the repo yet).\n");
        // The portfolio is loaded only for a newly created file, as only then is the hint about
        // watched folders needed.
        const Portfolio watched = portfolio();
        const bool isWatched = std::any_of(watched.projects.begin(), watched.projects.end(),
                                           [&](const ProjectRecord& p) { return p.path == path; });
        // The folder to watch is the parent: `section` with 0 and -2 drops the last part, so
        // “/home/me/shop” becomes “/home/me”.
        if (!isWatched)
            text += QStringLiteral("Tavrin does not watch `") + path.section(QLatin1Char('/'), 0, -2)
                + QStringLiteral("` — the project shows up in the app only once this folder is watched in Settings.\n");
    }
    text += QStringLiteral("The .wibbelt is versioned and goes along with the project’s next normal commit.\n\n");
    // `detail` writes the whole project page, of which only the loop part is wanted, so the rest
    // is cut off and the heading put back. No goals text is passed, since the goal line would be
    // cut off anyway.
    text += QStringLiteral("## Sharpening Loop\n\n") + loopSection(detail(*reread, std::nullopt));
    return {text, false};
}

} // namespace tavrin
