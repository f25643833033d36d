#pragma once

// The settings changes made on the GUI thread while another program holds a domain's lock. The
// GUI thread never waits for that lock: such a change is kept here, the latest per key winning,
// and written off the GUI thread (one serial lane) as soon as the lock can be taken; the keys
// kept read as kept until then. The first change kept while none was says so once through the
// hook (the status line's word), and the hook hears again when they are written or refused.
// Any thread.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

namespace tavrin::keptDefaults {

// A change of one key: the new value, or none for a removal.
using Change = std::optional<QJsonValue>;

// Whether changes of `domain` are kept and not written yet: a new change then joins them, so
// that they land in the order they were made.
bool waiting(const QString& domain);
// Keeps the change and makes sure a write of the kept changes is under way.
void keep(const QString& domain, const QString& key, Change change);
// `object` as it reads once the kept changes of `domain` are applied.
QJsonObject applied(const QString& domain, QJsonObject object);

// Called on the GUI thread with what the user is told, and whether it is a failure: that changes
// wait for another program, then that they were saved or why they were not. An empty hook tells
// nothing.
void setTell(std::function<void(const QString&, bool)> tell);

} // namespace tavrin::keptDefaults
