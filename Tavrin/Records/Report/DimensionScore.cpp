/*
 * Converts a rated dimension between JSON and struct, gives it a short axis name and picks the
 * weakest one of a list. Naming and tie-breaking both work on the key, not on the label, so a
 * changed label affects neither the choice nor a known axis name. The two lookup lists are
 * function-local statics, built once and then only read.
 */
#include "Tavrin/Records/Report/DimensionScore.h"

#include "common/JsonFields.h"

#include <QHash>

#include <algorithm>

namespace tavrin {

namespace {

// Builds the table on the first call and hands out a reference to that one instance afterwards, so
// a lookup does not copy it.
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
    // indexOf gives -1 for an unlisted key. 99 lies above the listed indices 0 to 5, so "design"
    // gives 4 and "moat" gives 99; the list must stay shorter than that for the order to hold.
    return index < 0 ? 99 : int(index);
}

constexpr auto dimensionScoreFields = json::fields<DimensionScore>(
    json::field(u"k", &DimensionScore::key), json::field(u"l", &DimensionScore::label),
    json::field(u"v", &DimensionScore::value), json::field(u"g", &DimensionScore::gap));

} // namespace

DimensionScore DimensionScore::fromJson(const QJsonValue& value)
{
    return dimensionScoreFields.read(value);
}

QJsonObject DimensionScore::toJson() const
{
    return dimensionScoreFields.write(*this);
}

QString DimensionScore::shortLabel() const
{
    // The match is exact: "doku" gives "Docs" whatever the label says, while an unknown key such
    // as "Doku" falls back to the label.
    return shortLabels().value(key, label);
}

std::optional<DimensionScore> DimensionScore::weakest(const std::vector<DimensionScore>& dimensions)
{
    // min_element keeps the first of equivalent elements, which makes list order the last
    // tie-break. With moat 40, tests 40 and code 40 the priorities are 99, 2 and 1, so code wins;
    // with moat at 30, moat wins on its value alone.
    const auto found = std::min_element(dimensions.begin(), dimensions.end(),
                                        [](const DimensionScore& a, const DimensionScore& b) {
                                            if (a.value != b.value)
                                                return a.value < b.value;
                                            return tiePriority(a.key) < tiePriority(b.key);
                                        });
    // An empty list yields end(), which must not be dereferenced.
    if (found == dimensions.end())
        return std::nullopt;
    return *found;
}

} // namespace tavrin
