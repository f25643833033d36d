/*
 * Holds two switches over the same six radar kinds: of() gives a radar's fixed title, icon and
 * axis order, and dimensions() picks the scores it draws out of the report. They share no state,
 * so neither has to be called first. A new radar kind needs a case in both, because the default
 * branches quietly answer with nothing.
 */
#include "Tavrin/Projects/RadarLook.h"

namespace tavrin {

std::optional<RadarLook> RadarLook::of(ReportBlock::Kind kind)
{
    using Kind = ReportBlock::Kind;
    // Builds the axis list in the order written, which is the order the look carries. The names go
    // through fromLatin1, so they have to stay within Latin-1.
    const auto keys = [](std::initializer_list<const char*> names) {
        QStringList list;
        for (const char* name : names)
            list << QString::fromLatin1(name);
        return list;
    };
    switch (kind) {
    case Kind::MaturityRadar:
        // The one look with a weakestNote and without an axis order of its own.
        return RadarLook{QStringLiteral("Maturity — the next circle"), QStringLiteral("hexagon"), std::nullopt,
                         QStringLiteral("The next action in the hero closes exactly this circle.")};
    case Kind::ArchitectureRadar:
        return RadarLook{QStringLiteral("Architecture — how sound is the build"), QStringLiteral("building.2"),
                         keys({"kopplung", "kohaesion", "schichtung", "komplexitaet", "testbarkeit", "konsistenz"}),
                         std::nullopt};
    case Kind::ImplementationRadar:
        return RadarLook{QStringLiteral("Implementation — how clean is the code"),
                         QStringLiteral("wrench.and.screwdriver"),
                         keys({"slop", "umfang", "wartbarkeit", "qualitaet", "redundanz", "drift"}), std::nullopt};
    case Kind::IdeaRadar:
        return RadarLook{
            QStringLiteral("The idea — how strong is it"), QStringLiteral("lightbulb"),
            keys({"originalitaet", "klarheit", "umsetzbarkeit", "begeisterung", "timing", "skalierbarkeit"}),
            std::nullopt};
    case Kind::ProblemRadar:
        return RadarLook{
            QStringLiteral("The problem — is it worth solving"), QStringLiteral("exclamationmark.bubble"),
            keys({"schmerz", "haeufigkeit", "zielgruppe", "zahlungsbereitschaft", "alternativlos", "dringlichkeit"}),
            std::nullopt};
    case Kind::BusinessRadar:
        return RadarLook{QStringLiteral("Business — can it make money"), QStringLiteral("briefcase"),
                         keys({"monetarisierung", "marktgroesse", "wettbewerb", "vertrieb", "moat", "kosten"}),
                         std::nullopt};
    // Block kinds that are no radar, such as Header or Roadmap, end here.
    default:
        return std::nullopt;
    }
}

std::vector<DimensionScore> RadarLook::dimensions(ReportBlock::Kind kind, const ReEntryReport& report)
{
    using Kind = ReportBlock::Kind;
    const auto& potential = report.potential;
    // An absent part of the report and an empty list give the same result, so a caller cannot tell
    // "not rated" from "rated without scores" by this vector.
    switch (kind) {
    case Kind::MaturityRadar:
        return report.dimensions.value_or(std::vector<DimensionScore>{});
    case Kind::ArchitectureRadar:
        // Two things can be missing here: the whole potential part, or just its architektur list.
        // The idea, problem and business lists below are plain vectors and need the first check
        // alone.
        return potential ? potential->architektur.value_or(std::vector<DimensionScore>{})
                         : std::vector<DimensionScore>{};
    case Kind::ImplementationRadar:
        return report.implementation ? report.implementation->dimensions : std::vector<DimensionScore>{};
    case Kind::IdeaRadar:
        return potential ? potential->idee : std::vector<DimensionScore>{};
    case Kind::ProblemRadar:
        return potential ? potential->problem : std::vector<DimensionScore>{};
    case Kind::BusinessRadar:
        return potential ? potential->business : std::vector<DimensionScore>{};
    default:
        return {};
    }
}

} // namespace tavrin
