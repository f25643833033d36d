/*
 * Reads and writes the ledger as JSON and reconciles it with the project records. repairs()
 * compares each record with the ledger field by field and yields both directions at once: values
 * to put back into records and an updated ledger. unsettled() reduces that result to paths, and
 * stillHolds() checks a repair chosen earlier against a ledger that may have changed since.
 */
#include "Tavrin/Records/DecisionLedger.h"

#include <algorithm>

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
    // Anything but an object has no halves to rescue, so the entry is left out.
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
    // Read outside the try below, so a failure here ends the whole load, while a broken entry
    // costs at most itself.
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
    // The ledger to keep starts as a full copy, so entries whose path is not in `files` survive.
    Reconciliation result{{}, ledger};
    for (const RecordState& file : files) {
        const auto found = ledger.entries.find(file.path);
        const Entry entry = found == ledger.entries.end() ? Entry{} : found->second;
        Repair repair{file.path, std::nullopt, std::nullopt};

        // Decision and stamp are settled separately, so one record can go both ways: with a new
        // decision but no stamp, its decision is adopted while the ledger's stamp is restored.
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

std::vector<QString> DecisionLedger::unsettled(const std::vector<RecordState>& files, const DecisionLedger& ledger)
{
    const Reconciliation reconciliation = repairs(files, ledger);
    std::vector<QString> paths;
    for (const Repair& repair : reconciliation.restore)
        paths.push_back(repair.path);
    for (const auto& [path, entry] : reconciliation.adopt.entries) {
        const auto before = ledger.entries.find(path);
        // The adopted ledger still carries the old entries, so only a new or changed one counts.
        if (before == ledger.entries.end() || before->second != entry)
            paths.push_back(path);
    }
    // A path both restored and adopted is in the list twice; unique() drops only equal neighbours,
    // hence the sort first.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

bool DecisionLedger::stillHolds(const Repair& repair) const
{
    const auto found = entries.find(repair.path);
    if (found == entries.end())
        return false;
    // A value the repair leaves out sets no condition; one it carries must equal the ledger's, so
    // a decision replaced in the meantime makes the repair stale.
    return (!repair.decision || found->second.decision == repair.decision)
        && (!repair.inProgressSince || found->second.inProgressSince == repair.inProgressSince);
}

} // namespace tavrin
