#pragma once

// Projects whose names differ only by a date, version or number suffix form a name family;
// every member but the most recently active one is pointed at that one.

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::SteeringEngine {

struct FamilyMember {
    QString name;
    std::optional<qint64> staleDays;
    std::optional<qint64> totalCommits;
};

// Stems shorter than this form no family.
constexpr qsizetype familyStemLength = 4;

// Lower-cased, without a trailing date, then version, then number, then without anything
// outside a–z and 0–9: "My-App_v2" gives "myapp".
QString nameStem(const QString& name);

// Member name to the name of its family's target (fewest stale days, then most commits, then
// the earlier member); stems shorter than 4 characters form no family.
QHash<QString, QString> duplicateTargets(const std::vector<FamilyMember>& members);
// The same over the members' stems, already taken (one per member).
QHash<QString, QString> duplicateTargets(const std::vector<FamilyMember>& members, const QStringList& stems);

} // namespace tavrin::SteeringEngine
