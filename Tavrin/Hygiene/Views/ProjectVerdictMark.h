#pragma once

// The mark a hygiene list shows beside a project: its steering verdict, the undecided outline
// for a project on the steering list without a decision, none for any other folder. Read from
// the store on the main thread.

#include "Tavrin/DesignKit/RowMark.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin {

class WibbeltStore;

namespace ProjectVerdictMark {

// The steering's own clock, so that a decision's expiry is read as the steering reads it.
QDateTime now(const WibbeltStore& store);
std::optional<RowMark> of(const WibbeltStore& store, const QString& path, const QDateTime& now);

} // namespace ProjectVerdictMark

} // namespace tavrin
