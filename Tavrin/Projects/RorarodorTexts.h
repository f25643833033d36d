#pragma once

// What the sharpening-loop section shows of a loop: the landing page button's address, the
// column captions, each round's source and date, each score with its trend against the round
// just above it in stored order, and the latest round's line.

#include "portfolio-library/Rorarodor.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace tavrin::RorarodorTexts {

// The loop's landing page when it is an http or https address.
std::optional<QUrl> landingUrl(const Rorarodor& loop);
// "MIREVO abc" for a linked idea.
std::optional<QString> ideaText(const Rorarodor& loop);
// An axis label with its spaces turned into line breaks: "Next\nstep".
QString axisCaption(RorarodorAxis axis);

struct SourceCell {
    QString text; // "Simulation", "Real testers", else the raw text
    QString symbol; // "person.2.fill" for real testers, else "sparkles"
    bool emphasised = false; // real testers stand out
};
SourceCell sourceCell(const RorarodorRound::Source& source);

struct ScoreCell {
    QString arrowSymbol; // "arrow.up", "arrow.down" or empty
    QString text; // the value, or "–"
    QString accessibleText; // "4 of 5, up", "no value"
};
ScoreCell scoreCell(std::optional<qint64> current, std::optional<qint64> before);

// "Mar 5, 2025", with " · preview" for a round on a preview page.
QString dateText(const RorarodorRound& round);
// "Round 7: insight" of the last round; none without rounds.
std::optional<QString> latestLine(const Rorarodor& loop);

} // namespace tavrin::RorarodorTexts
