#pragma once

// What several features read of a project, in one place right above the store: each reading is
// provided by the feature that owns the data and found by the others by its type, through its
// narrow header, so that a feature never reaches another's slice to read a few records. A new
// reading is a header of its own and its owner's provide(); the model does not change.

// Only the readings the model holds by value (panel(), lifecycle()): a reader of any other
// includes that reading's own header, so that a change to one rebuilds only its readers.
#include "Tavrin/ReadModel/LifecycleFacts.h"
#include "Tavrin/ReadModel/PanelReading.h"

#include <QObject>
#include <QPointer>

#include <functional>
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

    // The store's read model as its readers see it, attached first when it is not yet.
    static const ProjectReadModel& of(WibbeltStore& store);
    // The same for the owners of readings, the one handle that provides them and fills the
    // panel's and the lifecycle's parts.
    static ProjectReadModel& forOwners(WibbeltStore& store);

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

    // Hands `connect` each reading of that type as long as `context` lives: the one there now,
    // and each one provided later, so that a watch made before its owner attaches, or across an
    // owner that went and came back, still follows it. `connect` makes its connections to
    // `link`, which goes (and so ends them) when the reading goes or another takes its place.
    // On the thread `context` lives on, the owners' thread.
    template <class Reading>
    void watch(QObject* context, std::function<void(const Reading& reading, QObject* link)> connect) const
    {
        watchKeyed(&readingKey<Reading>, context, [connect = std::move(connect)](const void* reading, QObject* link) {
            connect(*static_cast<const Reading*>(reading), link);
        });
    }

    // What the tray panel reads, which several owners fill part by part when they start (and
    // empty when they end): the model's own, so found as soon as it is attached (panelReading()
    // reads it as empty before).
    const PanelReading& panel() const { return m_panel; }
    PanelReading& panel() { return m_panel; }
    // The lifecycle's GitHub inventory and resonance groups, which its slices fill when they
    // start and the steering follows: a part filled says so.
    const LifecycleFacts& lifecycle() const { return m_lifecycle; }
    LifecycleFacts& lifecycle() { return m_lifecycle; }

Q_SIGNALS:
    // A write of a project's decision has ended (the steering's, whichever attached first).
    void decisionWritten();

private:
    using Connect = std::function<void(const void* reading, QObject* link)>;
    // A reader's watch of one reading type, and the link its connections to the reading there
    // now hang on (none while no reading is there).
    struct KeptWatch {
        const void* key = nullptr;
        QPointer<QObject> context;
        Connect connect;
        QPointer<QObject> link;
    };

    // One object per reading type, whose address is the reading's key: an inline variable has
    // one address in the program, and a mutable one is never folded with another.
    template <class Reading>
    static inline char readingKey = 0;

    static const void* findKeyed(const WibbeltStore& store, const void* key);
    const void* readingOf(const void* key) const;
    void provideKeyed(const void* key, const void* reading);
    void watchKeyed(const void* key, QObject* context, Connect connect) const;
    static void connectTo(KeptWatch& watch, const void* reading);

    // Few readings, each looked up often: a short list compared by address.
    std::vector<std::pair<const void*, const void*>> m_readings;
    // Watching is reading: a reader holds the model const, and its watch is kept all the same.
    mutable std::vector<KeptWatch> m_watches;
    PanelReading m_panel;
    LifecycleFacts m_lifecycle;
};

} // namespace tavrin
