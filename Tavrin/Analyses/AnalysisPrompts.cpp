/*
 * Composes the texts sent to the AI provider by joining fixed wording with the values handed in;
 * nothing is read from disk or kept between calls. Each prompt spells out the JSON shape of the
 * answer, and its keys have to fit what the store later decodes, so a key changed here alone can
 * make answers unreadable. For the potential assessment that shape is generated from a table,
 * while the other two are written out by hand. The marketing prompt also quotes the project's
 * stored record, through helpers that cope with a missing record or report.
 */
#include "Tavrin/Analyses/AnalysisPrompts.h"

#include "Tavrin/Records/WibbeltData.h"

#include <QStringList>

#include <array>

namespace tavrin::AnalysisPrompts {

namespace {

// One rated aspect of a level: the key goes into the answer's "k" field and the label into "l".
// Both point to string literals, so the table can be built at compile time and nothing has to be
// freed.
struct Dimension {
    const char16_t* key;
    const char16_t* label;
};

// The key becomes the name of a JSON array in the answer. The array length is fixed at six; a
// level listed with fewer entries would still compile and leave null pointers in the rest, so fill
// all six.
struct Level {
    const char16_t* key;
    std::array<Dimension, 6> dimensions;
};

// The four levels of the potential assessment with their six dimensions each, in prompt order.
constexpr std::array<Level, 4> potentialLevels{{
    {u"idee",
     {{{u"originalitaet", u"Originality"},
       {u"klarheit", u"Clarity"},
       {u"umsetzbarkeit", u"Feasibility"},
       {u"begeisterung", u"Excitement"},
       {u"timing", u"Timing"},
       {u"skalierbarkeit", u"Scalability"}}}},
    {u"problem",
     {{{u"schmerz", u"Pain intensity"},
       {u"haeufigkeit", u"Frequency"},
       {u"zielgruppe", u"Audience size"},
       {u"zahlungsbereitschaft", u"Willingness to pay"},
       {u"alternativlos", u"Lack of alternatives"},
       {u"dringlichkeit", u"Urgency"}}}},
    {u"business",
     {{{u"monetarisierung", u"Monetization"},
       {u"marktgroesse", u"Market size"},
       {u"wettbewerb", u"Competitive edge"},
       {u"vertrieb", u"Sales channel"},
       {u"moat", u"Moat"},
       {u"kosten", u"Cost to revenue"}}}},
    {u"architektur",
     {{{u"kopplung", u"Coupling"},
       {u"kohaesion", u"Cohesion"},
       {u"schichtung", u"Layering"},
       {u"komplexitaet", u"Complexity"},
       {u"testbarkeit", u"Testability"},
       {u"konsistenz", u"Consistency"}}}},
}};

// Writes one JSON array per level and one object per dimension, straight from the table, so a
// changed key or label reaches the prompt without a second edit. The first dimension, for example,
// gives an object with "k" as "originalitaet" and "l" as "Originality", followed by placeholders
// for value and gap.
QString potentialAnswerBlock()
{
    QStringList lines{QStringLiteral("Return ONLY this JSON (no Markdown, no explanation), values in English:"),
                      QStringLiteral("{")};
    for (size_t level = 0; level < potentialLevels.size(); ++level) {
        const Level& current = potentialLevels[level];
        lines << QStringLiteral("  \"") + QString::fromUtf16(current.key) + QStringLiteral("\": [");
        for (size_t index = 0; index < current.dimensions.size(); ++index) {
            const Dimension& dimension = current.dimensions[index];
            // The last entry gets no comma, since the model is shown valid JSON punctuation to
            // copy: with six dimensions, index 5 is the last because 5 + 1 equals 6. The closing
            // bracket of a level follows the same rule.
            const bool last = index + 1 == current.dimensions.size();
            lines << QStringLiteral("    {\"k\":\"") + QString::fromUtf16(dimension.key) + QStringLiteral("\",\"l\":\"")
                    + QString::fromUtf16(dimension.label) + QStringLiteral("\",\"v\":<0-100>,\"g\":\"<gap>\"}")
                    + (last ? QString() : QStringLiteral(","));
        }
        lines << (level + 1 == potentialLevels.size() ? QStringLiteral("  ]") : QStringLiteral("  ],"));
    }
    lines << QStringLiteral("}") << QString()
          << QStringLiteral("All values are “good” scales: 100 = exemplary (for coupling that means")
          << QStringLiteral("loosely coupled; for complexity: appropriately simple).");
    return lines.join(QLatin1Char('\n'));
}

// Null when there is no record or the record has no report. The pointer leads into the caller's
// record, so it must not outlive it.
const ReEntryReport* storedReport(const std::optional<WibbeltData>& record)
{
    return record && record->report ? &*record->report : nullptr;
}

} // namespace

// The parts are joined with plus signs instead of arg(), so a percent sign followed by a digit in
// the project's name or context stays as it is.
QString potential(const QString& projectName, const QString& calibratedStance, const QString& context)
{
    return QStringLiteral("You are Tavrin, an honest but well-meaning startup sparring partner. Rate this project on "
                          "FOUR levels (each 0–100 + the biggest gap in one line of English). Concrete, not generic. "
                          "Use ONLY the given data — you have NO tools, explore nothing, answer right away with the "
                          "JSON.\n\n")
        + calibratedStance + QStringLiteral("\n\nProject: ") + projectName + QLatin1Char('\n') + context
        + QStringLiteral("\n\n") + potentialAnswerBlock();
}

QString marketingVision(const std::optional<WibbeltData>& record)
{
    // A vision that is present wins even when its text is empty; the note is not consulted then.
    if (const ReEntryReport* report = storedReport(record); report && report->vision)
        return *report->vision;
    // Reached also by a record without any report, so a project that only has a gem score still
    // gives the prompt something to quote.
    if (record && record->scoring.aiNote)
        return *record->scoring.aiNote;
    return {};
}

// Empty without a report. Scores are joined into one line, so Market size 70 and Moat 40 read
// "Business-Radar: Market size 70/100, Moat 40/100"; the demand part then follows on a line of its
// own. Either part may be missing.
QString businessLine(const std::optional<WibbeltData>& record)
{
    const ReEntryReport* report = storedReport(record);
    if (!report)
        return {};
    QString line;
    if (report->potential) {
        QStringList dimensions;
        for (const DimensionScore& dimension : report->potential->business)
            dimensions << dimension.label + QLatin1Char(' ') + QString::number(dimension.value)
                    + QStringLiteral("/100");
        line = QStringLiteral("Business-Radar: ") + dimensions.join(QStringLiteral(", "));
    }
    if (report->demand)
        line += QStringLiteral("\nAudience: ") + report->demand->audience + QStringLiteral(" · Verdict: ")
            + report->demand->verdict;
    return line;
}

// Vision, business line, landing page, signals and context keep this order, each starting on a new
// line; a part without data leaves its place empty. Only the landing page says "none" in words.
QString marketing(const QString& projectName, const std::optional<WibbeltData>& record,
                  const std::optional<QString>& signals, const QString& context)
{
    const std::optional<QString> landing = record ? record->landingUrl : std::nullopt;
    const QString landingLine = QStringLiteral("Landing page: ") + landing.value_or(QStringLiteral("none"));
    const QString signalsPart = signals ? QStringLiteral("Real market signals:\n") + *signals : QString();
    return QStringLiteral("You are Tavrin, a pragmatic launch advisor. Create a marketing strategy for this project. "
                          "Use ONLY the given data — you have NO tools, explore nothing, answer right away with the "
                          "JSON.\n\nProject: ")
        + projectName + QStringLiteral("\nVision: ") + marketingVision(record) + QLatin1Char('\n')
        + businessLine(record) + QLatin1Char('\n') + landingLine + QLatin1Char('\n') + signalsPart + QLatin1Char('\n')
        + context
        + QStringLiteral(
               "\n\nReturn ONLY this JSON (no Markdown, compact), values in English:\n"
               "{\"positionierung\":\"<1-2 sentences>\",\"kanaele\":[{\"name\":\"<channel>\",\"warum\":\"<1 "
               "sentence>\",\"erster_schritt\":\"<concrete>\"}],\"launch_plan\":[\"<step 1>\",\"<step 2>\",\"<step "
               "3>\"],\"tagline\":\"<launch tagline>\",\"launch_copy\":\"<~80 words of launch text, ready to use>\"}\n"
               "Max. 4 channels, prioritized. Be concrete, no marketing fluff.");
}

QString setupCheck(const QString& projectPath)
{
    return QStringLiteral("You are a pragmatic release engineer. Find out whether this project currently STARTS.\n\n"
                          "WORKING DIRECTORY: ")
        + projectPath + QStringLiteral(" — run EVERY command as `cd ") + projectPath
        + QStringLiteral(
               " && …` and STAY there (not in the home directory, not in other projects, not even in path-dependency "
               "directories).\n"
               "\n"
               "PLAYBOOK (in this order, robust against aborts):\n"
               "1. `ls` + read the manifest (Package.swift/package.json/…)\n"
               "2. Install dependencies (gently, no upgrades, max. 2 min)\n"
               "3. ONE build command (max. 5 min; on timeout → rate yellow)\n"
               "4. A short start attempt if it makes sense (max. 1 min)\n"
               "Total budget ~7 minutes. NO test suites, NO clean builds.\n"
               "\n"
               "Return ONLY this JSON (no Markdown):\n"
               "{\"status\":\"green|yellow|red\",\"summary\":\"<1-2 sentences in English: what you did, what came "
               "out>\",\"first_blocker\":\"<first concrete blocker or null>\",\"fix_suggestion\":\"<concrete next "
               "step or null>\"}\n"
               "\n"
               "green = builds & starts · yellow = builds with warnings / starts with limits · red = does not build "
               "/ does not start. Keep it short.");
}

// Any word not listed here gives the red icon, so an unexpected status from the agent, such as
// "Green" with a capital, shows as a failure and not as a success. The prompt does not offer
// "none" to the agent: the store sets it itself for a folder without code.
QString setupCheckIcon(const QString& status)
{
    if (status == QLatin1String("green"))
        return QStringLiteral("🟢");
    if (status == QLatin1String("yellow"))
        return QStringLiteral("🟡");
    if (status == QLatin1String("none"))
        return QStringLiteral("⚪️");
    return QStringLiteral("🔴");
}

} // namespace tavrin::AnalysisPrompts
