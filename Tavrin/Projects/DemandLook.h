#pragma once

// How the "Worth It?" card shows a demand verdict: the verdict word's tint, symbol and
// headline, an emoji per voice, the score text, and the texts of the two calls to action
// (the demand assessment and the potential analysis).

#include "Tavrin/Projects/ReportTint.h"

#include <QString>

namespace tavrin::DemandLook {

struct Style {
    ReportTint tint = ReportTint::orange;
    QString symbol;
    QString headline;

    bool operator==(const Style&) const = default;
};

// "pursue" and "kill" in any case, compared whole (no trimming); anything else parks.
Style style(const QString& verdict);
// The emoji of a role, by the first word it contains: ceo, dev or lead, skeptik or skeptic.
QString voiceIcon(const QString& role);
// "72/100", the number unchanged.
QString scoreText(qint64 score);

inline constexpr auto footnote = u"An assessment, not market data.";

// The texts of a call to action that starts one analysis.
struct CallToAction {
    QString symbol;
    QString title;
    QString explanation;
    QString busyText;
    QString buttonLabel;
    QString footnote;
};

CallToAction demandCallToAction();
CallToAction potentialCallToAction();

} // namespace tavrin::DemandLook
