#pragma once

// What several features read of a project, in one place right above the store: each reading is
// provided by the feature that owns the data and found by the others by its type, through its
// narrow header, so that a feature never reaches another's slice to read a few records. A new
// reading is a header of its own and its owner's provide(); the model does not change.

#include "Tavrin/ReadModel/ActivityReading.h"
#include "Tavrin/ReadModel/AgentsAtWork.h"
#include "Tavrin/ReadModel/CalloutInbox.h"
#include "Tavrin/ReadModel/CostNoteSource.h"
#include "Tavrin/ReadModel/DisplayReading.h"
#include "Tavrin/ReadModel/EveningReading.h"
#include "Tavrin/ReadModel/GoalNoteSource.h"
#include "Tavrin/ReadModel/IdeaSender.h"
#include "Tavrin/ReadModel/LifecycleFacts.h"
#include "Tavrin/ReadModel/LookAlikes.h"
#include "Tavrin/ReadModel/MailSource.h"
#include "Tavrin/ReadModel/PanelReading.h"
#include "Tavrin/ReadModel/RunningReading.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/ReadModel/UsageReading.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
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
    // when they start (and empty when they end); readers find them as readings.
    DisplayReading& display() { return m_display; }
    PanelReading& panel() { return m_panel; }
    // The lifecycle's GitHub inventory and resonance groups, which its slices fill when they
    // start and the steering follows: a part filled says so.
    LifecycleFacts& lifecycle() { return m_lifecycle; }

    // The lookups before find() and provide(), until their callers have moved over.
    static const SteeringReading* steering(const WibbeltStore& store) { return find<SteeringReading>(store); }
    static const ActivityReading* activity(const WibbeltStore& store) { return find<ActivityReading>(store); }
    static QDateTime steeringNow(const WibbeltStore& store) { return tavrin::steeringNow(store); }
    static void watchSteering(const WibbeltStore& store, QObject* context, const std::function<void()>& changed)
    {
        tavrin::watchSteering(store, context, changed);
    }
    static const std::vector<SteeringItem>& steeringItems(const WibbeltStore& store)
    {
        return tavrin::steeringItems(store);
    }
    static std::optional<QString> goalNote(const WibbeltStore& store, const QString& path)
    {
        return tavrin::goalNote(store, path);
    }
    static void watchGoalNotes(const WibbeltStore& store, QObject* context, std::function<void()> changed)
    {
        tavrin::watchGoalNotes(store, context, std::move(changed));
    }
    static std::optional<OpenGoal> openGoal(const WibbeltStore& store, const QString& path)
    {
        return tavrin::openGoal(store, path);
    }
    static void watchGoals(const WibbeltStore& store, QObject* context, std::function<void()> changed)
    {
        tavrin::watchGoals(store, context, std::move(changed));
    }
    static std::optional<CostNote> costNote(const WibbeltStore& store, const QString& path)
    {
        return tavrin::costNote(store, path);
    }
    static void showCosts(const WibbeltStore& store, const QString& path) { tavrin::showCosts(store, path); }
    static void watchCostNotes(const WibbeltStore& store, QObject* context, std::function<void()> changed)
    {
        tavrin::watchCostNotes(store, context, std::move(changed));
    }
    static bool claudeLimitTight(const WibbeltStore& store) { return tavrin::claudeLimitTight(store); }
    static QSet<QString> sessionFolders(const WibbeltStore& store) { return tavrin::sessionFolders(store); }
    static MailReading mail(const WibbeltStore& store) { return mailReading(store); }
    static const RunningReading* running(const WibbeltStore& store) { return find<RunningReading>(store); }
    static const AgentsAtWork* agentsAtWork(const WibbeltStore& store) { return find<AgentsAtWork>(store); }
    static const EveningReading* evening(const WibbeltStore& store) { return find<EveningReading>(store); }
    static const CalloutInbox* calloutInbox(const WibbeltStore& store) { return find<CalloutInbox>(store); }
    static const LookAlikes* lookAlikes(const WibbeltStore& store) { return find<LookAlikes>(store); }
    static const DisplayReading& display(const WibbeltStore& store) { return displayReading(store); }
    static const PanelReading& panel(const WibbeltStore& store) { return panelReading(store); }
    void fillSteering(const SteeringReading* rows) { provide<SteeringReading>(rows); }
    void fillActivity(const ActivityReading* activity) { provide<ActivityReading>(activity); }
    void fillRunningWork(const RunningReading* running, const AgentsAtWork* agents, const EveningReading* evening)
    {
        provide<RunningReading>(running);
        provide<AgentsAtWork>(agents);
        provide<EveningReading>(evening);
    }
    void fillLookAlikes(const LookAlikes* matches) { provide<LookAlikes>(matches); }
    void fillCalloutInbox(const CalloutInbox* callouts) { provide<CalloutInbox>(callouts); }
    static bool openIdeaSender(const WibbeltStore& store, const QUuid& project)
    {
        return tavrin::openIdeaSender(store, project);
    }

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
