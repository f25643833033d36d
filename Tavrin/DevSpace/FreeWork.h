#pragma once

// What one job of the removal queue removes, and where it stands. Two works with the same key
// are the same removal.

#include "Tavrin/DevSpace/DevSpace.h"
#include "Tavrin/DevSpace/DiskOffer.h"
#include "Tavrin/DevSpace/DiskWatch.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

namespace tavrin {

struct FreeWork final {
    struct Dev final {
        DevSpace::Item item;
        // The tier under which the user chose it.
        DevSpace::Tier chosen = DevSpace::Tier::kannWeg;
        bool operator==(const Dev&) const = default;
    };
    std::variant<Dev, DiskWatch::ProjectSpace, DiskOffer> what;

    static FreeWork dev(DevSpace::Item item, DevSpace::Tier chosen) { return {Dev{std::move(item), chosen}}; }
    static FreeWork leftovers(DiskWatch::ProjectSpace project) { return {std::move(project)}; }
    static FreeWork disk(DiskOffer offer) { return {std::move(offer)}; }

    // The item's path, the project's path, or the offer's id.
    QString key() const;
    QString title() const;
    qint64 bytes() const;
    bool operator==(const FreeWork&) const = default;
};

struct FreeState final {
    enum class Kind { done, trashed, skipped, waiting, running, cancelled };
    Kind kind = Kind::waiting;
    // Freed (done) or moved to the Trash (trashed).
    qint64 bytes = 0;
    // Why it was not removed (skipped).
    QString reason;

    static FreeState done(qint64 bytes) { return {Kind::done, bytes, {}}; }
    static FreeState trashed(qint64 bytes) { return {Kind::trashed, bytes, {}}; }
    static FreeState skipped(QString reason) { return {Kind::skipped, 0, std::move(reason)}; }
    static FreeState waiting() { return {Kind::waiting, 0, {}}; }
    static FreeState running() { return {Kind::running, 0, {}}; }
    static FreeState cancelled() { return {Kind::cancelled, 0, {}}; }

    bool open() const { return kind == Kind::waiting || kind == Kind::running; }
    // "done", "trashed", "skipped", "waiting", "running", "cancelled"
    QString name() const;
    bool operator==(const FreeState&) const = default;
};

struct FreeJob final {
    QUuid id;
    FreeWork work;
    FreeState state;
    // When it got its final state or was cancelled.
    std::optional<QDateTime> finishedAt;
    bool operator==(const FreeJob&) const = default;
};

} // namespace tavrin
