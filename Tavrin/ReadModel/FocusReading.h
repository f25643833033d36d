#pragma once

// The Focus list as the e-ink display, the keypad and the tray panel read it: the steering's
// focus provides it while its slice lives; without it nothing is in Focus or In Progress. Putting
// a project into Focus is the steering's, asked through the asking feature's own orders.

#include "Tavrin/ReadModel/SteeringItem.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <functional>
#include <vector>

namespace tavrin {

class WibbeltStore;

class FocusReading {
public:
    // The Focus list's paths in Focus order; they may name projects that no longer qualify.
    virtual const QStringList& focusPaths() const = 0;
    // The Focus list's In Progress rows in Focus order (at most three).
    virtual std::vector<SteeringItem> focusRows(const QDateTime& now) const = 0;
    // Every In Progress row, oldest stamp first.
    virtual std::vector<SteeringItem> inProgressRows(const QDateTime& now) const = 0;
    // Calls `changed` after each change of the Focus list, as long as `context` lives.
    virtual void watchFocus(QObject* context, std::function<void()> changed) const = 0;

protected:
    FocusReading() = default;
    ~FocusReading() = default;
    FocusReading(const FocusReading&) = default;
    FocusReading& operator=(const FocusReading&) = default;
};

// Calls `changed` after each change of the Focus list, as long as `context` lives: from the
// focus there now, and from each one that attaches later (the model keeps the watch).
void watchFocusList(WibbeltStore& store, QObject* context, const std::function<void()>& changed);

} // namespace tavrin
