#pragma once

// How the user left the windows (folded groups and sections, a window's frame), kept as keys of
// the application's defaults domain beside its settings, so that it survives a restart and
// lands in the configuration folder with everything else. A write that fails is logged and
// otherwise let go: losing a fold is no reason to interrupt anyone.

#include <QJsonValue>
#include <QString>

namespace tavrin::ViewState {

// Undefined when nothing is stored under `key`.
QJsonValue value(const QString& key);
void store(const QString& key, const QJsonValue& value);

} // namespace tavrin::ViewState
