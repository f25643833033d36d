#pragma once

// The projects' steering rows as the other features read them: one row per cached project with
// its proposal and verdict, the moment they are read at and the cost radar's hint beside them.
// The steering feature fills it; a reader never reaches that slice.

#include "Tavrin/ReadModel/SteeringItem.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class SteeringTallies;
class WibbeltStore;

class SteeringReading {
public:
    // One row per cached project, in cache order.
    virtual const std::vector<SteeringItem>& steeringItems() const = 0;
    // The project's row; nullptr for a null id or a project without one.
    virtual const SteeringItem* steeringItem(const QUuid& id) const = 0;
    // The project's folder as its row has it at each call, for a part that outlives a move; a
    // project that left the rows keeps the last. Empty for a project without a row.
    virtual std::function<QString()> followPath(const QUuid& id) const = 0;
    // The moment the rows' predicates are read at (a decision's expiry, a due review).
    virtual QDateTime now() const = 0;
    // The cost radar's hint on a retired project ("at least €21/month"); none without a note.
    virtual std::optional<QString> costHint(const QString& path) const = 0;
    // Calls `changed` after each change of the cost notes, as long as `context` lives.
    virtual void watchCostNotes(QObject* context, std::function<void()> changed) const = 0;
    // Grows with each change of the rows: a reader that keeps what it built from them rebuilds
    // only when it grew.
    virtual qint64 rowsVersion() const = 0;
    // Calls `changed` after each change of the rows, as long as `context` lives.
    virtual void watchRows(QObject* context, std::function<void()> changed,
                           Qt::ConnectionType type = Qt::AutoConnection) const = 0;
    // The figures kept beside the rows steeringItems() last gave; nullptr where none are kept.
    // Read after the rows: reading the rows may replace them, and the figures with them.
    virtual const SteeringTallies* tallies() const { return nullptr; }

protected:
    SteeringReading() = default;
    ~SteeringReading() = default;
    SteeringReading(const SteeringReading&) = default;
    SteeringReading& operator=(const SteeringReading&) = default;
};

// The rows through the store, empty while no steering is attached.
const std::vector<SteeringItem>& steeringItems(const WibbeltStore& store);
// The figures kept beside those rows, read after them; nullptr while no steering is attached or
// none are kept.
const SteeringTallies* steeringTallies(const WibbeltStore& store);
// The steering's clock where there are rows, else the store's.
QDateTime steeringNow(const WibbeltStore& store);
// Calls `changed` after each change of the steering rows, as long as `context` lives: from the
// steering there now, and from each one that attaches later (the model keeps the watch).
void watchSteering(WibbeltStore& store, QObject* context, const std::function<void()>& changed);
// The same with the connection's type (a queued one calls after what else the change sets off).
void watchSteeringAs(WibbeltStore& store, QObject* context, const std::function<void()>& changed,
                     Qt::ConnectionType type);

} // namespace tavrin
