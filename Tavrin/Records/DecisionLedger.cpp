#include "Tavrin/Records/DecisionLedger.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

constexpr auto ledgerEntryFields = json::fields<DecisionLedger::Entry>(
    json::field(u"decision", &DecisionLedger::Entry::decision),
    json::field(u"inProgressSince", &DecisionLedger::Entry::inProgressSince));

// The readable half of an entry whose other half is broken.
constexpr auto salvagedEntryFields = json::fields<DecisionLedger::Entry>(
    json::field(u"decision", &DecisionLedger::Entry::decision).tolerant(),
    json::field(u"inProgressSince", &DecisionLedger::Entry::inProgressSince).tolerant());

std::optional<DecisionLedger::Entry> salvageEntry(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    return salvagedEntryFields.read(value);
}

} // namespace

DecisionLedger::Entry DecisionLedger::Entry::fromJson(const QJsonValue& value)
{
    return ledgerEntryFields.read(value);
}

QJsonObject DecisionLedger::Entry::toJson() const
{
    return ledgerEntryFields.write(*this);
}

DecisionLedger DecisionLedger::fromJson(const QJsonValue& value, QStringList* problems)
{
    const json::ObjectReader r(value);
    const QJsonObject stored = r.required<QJsonObject>(entriesMember);
    DecisionLedger ledger;
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        try {
            ledger.entries[it.key()] = json::decode<Entry>(it.value(), it.key());
        } catch (const json::DecodeError& error) {
            if (problems)
                problems->append(QString::fromUtf8(error.what()));
            if (auto kept = salvageEntry(it.value()))
                ledger.entries[it.key()] = *kept;
        }
    }
    return ledger;
}

QJsonObject DecisionLedger::toJson() const
{
    QJsonObject stored;
    for (const auto& [path, entry] : entries)
        stored.insert(path, entry.toJson());
    return QJsonObject{{entriesMember, stored}};
}

DecisionLedger::Reconciliation DecisionLedger::repairs(const std::vector<RecordState>& files,
                                                       const DecisionLedger& ledger)
{
    Reconciliation result{{}, ledger};
    for (const RecordState& file : files) {
        const auto found = ledger.entries.find(file.path);
        const Entry entry = found == ledger.entries.end() ? Entry{} : found->second;
        Repair repair{file.path, std::nullopt, std::nullopt};

        if (file.decision && file.decision != entry.decision)
            result.adopt.entries[file.path].decision = file.decision;
        else if (!file.decision && entry.decision)
            repair.decision = entry.decision;

        if (file.inProgressSince && file.inProgressSince != entry.inProgressSince)
            result.adopt.entries[file.path].inProgressSince = file.inProgressSince;
        else if (!file.inProgressSince && entry.inProgressSince)
            repair.inProgressSince = entry.inProgressSince;

        if (repair.decision || repair.inProgressSince)
            result.restore.push_back(repair);
    }
    return result;
}

} // namespace tavrin
