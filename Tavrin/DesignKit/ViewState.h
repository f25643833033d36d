#pragma once

// How the user left the windows (folded groups and sections, a window's frame), kept in a
// defaults domain of its own beside the settings ("<domain>.viewstate"), so that it survives a
// restart and lands in the configuration folder with everything else, while a fold opened writes
// no setting. A key not kept there yet is read from the settings, where earlier versions kept it.
// A write that fails is logged and otherwise let go: losing a fold is no reason to interrupt
// anyone.

#include "common/Defaults.h"

#include <QJsonValue>
#include <QString>

namespace tavrin::ViewState {

// The domain it is kept in.
Defaults domain();

// Undefined when nothing is stored under `key`.
QJsonValue value(const QString& key);
void store(const QString& key, const QJsonValue& value);

} // namespace tavrin::ViewState
