#include "Tavrin/Records/Report/DimensionScore.h"

#include "common/Json.h"

#include <QHash>

#include <algorithm>

namespace tavrin {

namespace {

const QHash<QString, QString>& shortLabels()
{
    static const QHash<QString, QString> table = {
        {"funktion", "Function"},
        {"code", "Code"},
        {"tests", "Tests"},
        {"doku", "Docs"},
        {"design", "Design"},
        {"release", "Release"},
        {"originalitaet", "Original"},
        {"klarheit", "Clarity"},
        {"umsetzbarkeit", "Feasible"},
        {"begeisterung", "Passion"},
        {"timing", "Timing"},
        {"skalierbarkeit", "Scale"},
        {"schmerz", "Pain"},
        {"haeufigkeit", "Frequency"},
        {"zielgruppe", "Audience"},
        {"zahlungsbereitschaft", "Paying"},
        {"alternativlos", "Alternatives"},
        {"dringlichkeit", "Urgency"},
        {"monetarisierung", "Revenue"},
        {"marktgroesse", "Market"},
        {"wettbewerb", "Competition"},
        {"vertrieb", "Sales"},
        {"moat", "Moat"},
        {"kosten", "Costs"},
        {"kopplung", "Coupling"},
        {"kohaesion", "Cohesion"},
        {"schichtung", "Layering"},
        {"komplexitaet", "Complexity"},
        {"testbarkeit", "Testable"},
        {"konsistenz", "Consistency"},
        {"slop", "Slop"},
        {"umfang", "Scope"},
        {"wartbarkeit", "Maintainable"},
        {"qualitaet", "Quality"},
        {"redundanz", "Redundancy"},
        {"drift", "Drift"},
    };
    return table;
}

// Maturity keys break ties in their prompt order; every other key comes after them.
int tiePriority(const QString& key)
{
    static const QStringList maturity = {"funktion", "code", "tests", "doku", "design", "release"};
    const qsizetype index = maturity.indexOf(key);
    return index < 0 ? 99 : int(index);
}

} // namespace

DimensionScore DimensionScore::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    DimensionScore record;
    record.key = r.required<QString>(QStringLiteral("k"));
    record.label = r.required<QString>(QStringLiteral("l"));
    record.value = r.required<qint64>(QStringLiteral("v"));
    record.gap = r.required<QString>(QStringLiteral("g"));
    return record;
}

QJsonObject DimensionScore::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("k"), key)
        .set(QStringLiteral("l"), label)
        .set(QStringLiteral("v"), value)
        .set(QStringLiteral("g"), gap)
        .object();
}

QString DimensionScore::shortLabel() const
{
    return shortLabels().value(key, label);
}

std::optional<DimensionScore> DimensionScore::weakest(const std::vector<DimensionScore>& dimensions)
{
    const auto found = std::min_element(dimensions.begin(), dimensions.end(),
                                        [](const DimensionScore& a, const DimensionScore& b) {
                                            if (a.value != b.value)
                                                return a.value < b.value;
                                            return tiePriority(a.key) < tiePriority(b.key);
                                        });
    if (found == dimensions.end())
        return std::nullopt;
    return *found;
}

} // namespace tavrin
