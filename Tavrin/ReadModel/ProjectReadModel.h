#pragma once

// What several features read of a project, in one place right above the store: each reading is
// provided by the feature that owns the data and found by the others by its type, through its
// narrow header, so that a feature never reaches another's slice to read a few records. A new
// reading is a header of its own and its owner's provide(); the model does not change.

// Only the readings the model holds by value (display(), panel(), lifecycle()): a reader of any
// other includes that reading's own header, so that a change to one rebuilds only its readers.
#include "Tavrin/ReadModel/DisplayReading.h"
#include "Tavrin/ReadModel/LifecycleFacts.h"
#include "Tavrin/ReadModel/PanelReading.h"

#include <QObject>

#include <type_traits>
#include <utility>
#include <vector>

namespace tavrin {

class WibbeltStore;

class ProjectReadModel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectReadModel)

public:
    explicit ProjectReadModel(WibbeltStore& store, QObject* parent = nullptr);

    // The store's read model, attached by the first feature that provides a reading.
    static ProjectReadModel& of(WibbeltStore& store);

    // The reading of that type; nullptr while its owner is not attached (nor any other owner,
    // nor the model). A reader keeps handling that: each owner comes and goes with its slice.
    template <class Reading>
    static const Reading* find(const WibbeltStore& store)
    {
        return static_cast<const Reading*>(findKeyed(store, &readingKey<Reading>));
    }
    // Set by the reading's owner when its slice starts, cleared (nullptr) when it ends. The type
    // is named, never deduced, so that an owner of several readings provides each under its own.
    template <class Reading>
    void provide(std::type_identity_t<const Reading*> reading)
    {
        provideKeyed(&readingKey<Reading>, reading);
    }

    // What the e-ink display and the tray panel read, which several owners fill part by part
    // when they start (and empty when they end): the model's own, so found as soon as it is
    // attached (displayReading() and panelReading() read them as empty before).
    DisplayReading& display() { return m_display; }
    PanelReading& panel() { return m_panel; }
    // The lifecycle's GitHub inventory and resonance groups, which its slices fill when they
    // start and the steering follows: a part filled says so.
    LifecycleFacts& lifecycle() { return m_lifecycle; }

Q_SIGNALS:
    // A write of a project's decision has ended (the steering's, whichever attached first).
    void decisionWritten();

private:
    // One object per reading type, whose address is the reading's key: an inline variable has
    // one address in the program, and a mutable one is never folded with another.
    template <class Reading>
    static inline char readingKey = 0;

    static const void* findKeyed(const WibbeltStore& store, const void* key);
    void provideKeyed(const void* key, const void* reading);

    // Few readings, each looked up often: a short list compared by address.
    std::vector<std::pair<const void*, const void*>> m_readings;
    DisplayReading m_display;
    PanelReading m_panel;
    LifecycleFacts m_lifecycle;
};

} // namespace tavrin
