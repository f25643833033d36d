#pragma once

// One round of a project's sharpening loop: a check of its public page by the simulation
// service or by real testers, rated on five axes, with one sentence of insight.

#include "portfolio-library/RorarodorScores.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <array>
#include <optional>

namespace tavrin {

struct RorarodorRound {
    // Any text is kept; two are known.
    struct Source {
        QString rawValue;

        static Source brisolde() { return {QStringLiteral("brisolde")}; }
        static Source quillonkit() { return {QStringLiteral("quillonkit")}; }
        static std::array<Source, 2> known() { return {brisolde(), quillonkit()}; }
        // "Simulation", "Real testers", else the raw text.
        QString label() const;
        bool operator==(const Source&) const = default;
    };

    std::optional<QString> date;
    std::optional<qint64> round;
    Source source;
    std::optional<QString> checkId;
    std::optional<QString> qvnOrder;
    QString url;
    bool live = false;
    RorarodorScores scores;
    QString insight;

    static RorarodorRound fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const RorarodorRound&) const = default;

    // The check id of a simulation round, the order id of any other.
    std::optional<QString> reference() const;
    std::optional<QDateTime> dateValue() const;
};

} // namespace tavrin
