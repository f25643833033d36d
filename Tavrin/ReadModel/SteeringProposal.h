#pragma once

// What the steering rules propose for one project: a verdict, how sure the rule is, the
// reasons in display order and the id of the rule that fired (later steps append "+…").

#include "Tavrin/Records/PortfolioDecision.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::SteeringEngine {

// Ordered by raw value: clear before likely before open.
enum class Confidence { Klar = 0, Wahrscheinlich = 1, Offen = 2 };

std::optional<Confidence> confidenceFromRaw(int raw);
// "Clear", "Likely", "Open".
QString confidenceLabel(Confidence confidence);

struct Proposal {
    PortfolioDecision::Verdict verdict = PortfolioDecision::Verdict::Weiter;
    Confidence confidence = Confidence::Offen;
    QStringList reasons;
    std::optional<QString> mergeInto;
    QString rule;
    bool foreign = false;

    bool operator==(const Proposal&) const = default;
    bool ruleStartsWith(QLatin1String prefix) const { return rule.startsWith(prefix); }
};

} // namespace tavrin::SteeringEngine
