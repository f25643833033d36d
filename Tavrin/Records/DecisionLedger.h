#pragma once

// The central mirror of every project's decision and in-progress stamp, keyed by project
// folder path, and the reconciliation that puts lost decisions back into the records.

#include "Tavrin/Records/PortfolioDecision.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace tavrin {

struct DecisionLedger {
    struct Entry {
        std::optional<PortfolioDecision> decision;
        std::optional<QString> inProgressSince;

        static Entry fromJson(const QJsonValue& value);
        QJsonObject toJson() const;
        bool operator==(const Entry&) const = default;
    };

    // What to put back into the record of the project at `path`.
    struct Repair {
        QString path;
        std::optional<PortfolioDecision> decision;
        std::optional<QString> inProgressSince;
        bool operator==(const Repair&) const = default;
    };

    // One project record as the reconciliation sees it.
    struct RecordState {
        QString path;
        std::optional<PortfolioDecision> decision;
        std::optional<QString> inProgressSince;
    };

    // A repair and the record as it read when the repair was chosen: it is written only while
    // the record still reads so.
    struct ChosenRepair {
        Repair repair;
        RecordState seen;
    };

    struct Reconciliation;

    std::map<QString, Entry> entries;

    // Decodes entry by entry: an entry that does not decode keeps what of it still reads
    // (or is left out), and `problems` hears one line per such entry. A document without
    // an "entries" object fails.
    static DecisionLedger fromJson(const QJsonValue& value, QStringList* problems = nullptr);
    // The file's one member: a document with any other holds no ledger of this program's.
    static constexpr QLatin1StringView entriesMember{"entries"};
    QJsonObject toJson() const;
    bool operator==(const DecisionLedger&) const = default;

    // The record wins where it has a value; the ledger only fills what the record lacks.
    static Reconciliation repairs(const std::vector<RecordState>& files, const DecisionLedger& ledger);
    // The paths of `files` whose reconciliation would restore or adopt something.
    static std::vector<QString> unsettled(const std::vector<RecordState>& files, const DecisionLedger& ledger);
    // Whether this ledger still holds every value `repair` puts back at its path.
    bool stillHolds(const Repair& repair) const;
};

struct DecisionLedger::Reconciliation {
    std::vector<Repair> restore; // in the order of the records
    DecisionLedger adopt; // the ledger to keep
};

} // namespace tavrin
