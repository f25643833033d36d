#pragma once

// What several features read of a project, in one place right above the store: each part is
// filled by the feature that owns the data and read by the others through its narrow header,
// so that a feature never reaches another's slice to read a few records.

#include "Tavrin/ReadModel/ActivityReading.h"
#include "Tavrin/ReadModel/AgentsAtWork.h"
#include "Tavrin/ReadModel/CalloutInbox.h"
#include "Tavrin/ReadModel/CostNoteSource.h"
#include "Tavrin/ReadModel/DisplayReading.h"
#include "Tavrin/ReadModel/EveningReading.h"
#include "Tavrin/ReadModel/GoalNoteSource.h"
#include "Tavrin/ReadModel/LifecycleFacts.h"
#include "Tavrin/ReadModel/LookAlikes.h"
#include "Tavrin/ReadModel/MailReading.h"
#include "Tavrin/ReadModel/PanelReading.h"
#include "Tavrin/ReadModel/RunningReading.h"
#include "Tavrin/ReadModel/SteeringReading.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class WibbeltStore;

class ProjectReadModel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectReadModel)

public:
    explicit ProjectReadModel(WibbeltStore& store, QObject* parent = nullptr);

    // The store's read model, attached by the first feature that fills a part.
    static ProjectReadModel& of(WibbeltStore& store);

    // The steering rows; nullptr while no steering is attached.
    static const SteeringReading* steering(const WibbeltStore& store);
    // The projects' activity beside the rows; nullptr while no steering is attached.
    static const ActivityReading* activity(const WibbeltStore& store);
    // The steering's clock where there are rows, else the store's.
    static QDateTime steeringNow(const WibbeltStore& store);
    // Calls `changed` after each change of the steering rows, as long as `context` lives; nothing
    // while no steering is attached.
    static void watchSteering(const WibbeltStore& store, QObject* context, const std::function<void()>& changed);
    // The rows, empty while no steering is attached.
    static const std::vector<SteeringItem>& steeringItems(const WibbeltStore& store);

    // The project's open goal ("Goal: <text> · <status>"); none without one or without goals.
    static std::optional<QString> goalNote(const WibbeltStore& store, const QString& path);
    // Calls `changed` after each change of the goals, as long as `context` lives.
    static void watchGoalNotes(const WibbeltStore& store, QObject* context, std::function<void()> changed);

    // The project's open goal; none without one or without goals.
    static std::optional<OpenGoal> openGoal(const WibbeltStore& store, const QString& path);
    // Calls `changed` after each change of the goals alone, as long as `context` lives.
    static void watchGoals(const WibbeltStore& store, QObject* context, std::function<void()> changed);

    // The cost radar's note on a retired project; none without a note or without the radar.
    static std::optional<CostNote> costNote(const WibbeltStore& store, const QString& path);
    // Opens the costs page on the project of that folder; nothing without the radar.
    static void showCosts(const WibbeltStore& store, const QString& path);
    // Calls `changed` after each change of the cost notes, as long as `context` lives.
    static void watchCostNotes(const WibbeltStore& store, QObject* context, std::function<void()> changed);

    // Whether the Claude limit is tight, so that AI work that can wait does; false while no
    // usage is attached.
    static bool claudeLimitTight(const WibbeltStore& store);

    // The folders the running agent sessions work in; none while no usage is attached.
    static QSet<QString> sessionFolders(const WibbeltStore& store);

    // Whether mail is on and the accounts' own addresses, as they are now; off and none while no
    // mail is attached.
    static MailReading mail(const WibbeltStore& store);

    // The work still running, the agents at work and the end-of-day report; nullptr while no
    // doorman is attached.
    static const RunningReading* running(const WibbeltStore& store);
    static const AgentsAtWork* agentsAtWork(const WibbeltStore& store);
    static const EveningReading* evening(const WibbeltStore& store);
    // The callouts; nullptr while no callouts are attached.
    static CalloutInbox* calloutInbox(const WibbeltStore& store);
    // The doorman's open look-alike matches; nullptr while no doorman is attached.
    static const LookAlikes* lookAlikes(const WibbeltStore& store);

    // What the e-ink display and the keypad read; each owner fills its parts when it starts.
    static const DisplayReading& display(const WibbeltStore& store);
    DisplayReading& display() { return m_display; }
    // What the tray panel reads; each owner fills its parts when it starts.
    static const PanelReading& panel(const WibbeltStore& store);
    PanelReading& panel() { return m_panel; }

    // Set by the steering slice when it starts, cleared (nullptr) when it ends.
    void fillSteering(const SteeringReading* rows) { m_steering = rows; }
    void fillActivity(const ActivityReading* activity) { m_activity = activity; }
    // Set by the doorman's slice when it starts, cleared (nullptr) when it ends.
    void fillRunningWork(const RunningReading* running, const AgentsAtWork* agents, const EveningReading* evening)
    {
        m_running = running;
        m_agentsAtWork = agents;
        m_evening = evening;
    }
    void fillLookAlikes(const LookAlikes* matches) { m_lookAlikes = matches; }
    // The lifecycle's GitHub inventory and resonance groups, which its slices fill when they
    // start and the steering follows.
    LifecycleFacts& lifecycle() { return m_lifecycle; }
    // Set by the callouts slice when it starts, cleared (nullptr) when it ends.
    void fillCalloutInbox(CalloutInbox* callouts) { m_calloutInbox = callouts; }
    // Set by the goals slice when it starts.
    void fillGoalNotes(GoalNoteSource source) { m_goalNotes = std::move(source); }
    // Set by the cost radar when it starts, cleared (empty) when it ends.
    void fillCostNotes(CostNoteSource source) { m_costNotes = std::move(source); }
    // Set by the usage slice when it starts, cleared (empty) when it ends.
    void fillClaudeLimit(std::function<bool()> tight) { m_claudeLimitTight = std::move(tight); }
    void fillSessionFolders(std::function<QSet<QString>()> folders) { m_sessionFolders = std::move(folders); }
    // Set by the mail slice when it starts, cleared (empty) when it ends; it answers from the
    // configuration and the accounts at the moment it is asked.
    void fillMail(std::function<MailReading()> reading) { m_mail = std::move(reading); }
    // Set by the idea sending when it registers: opens a project's sender on its tool page.
    void fillIdeaSender(std::function<void(const QUuid&)> open) { m_openIdeaSender = std::move(open); }
    // Opens the project's idea sender; false while nothing registered one.
    static bool openIdeaSender(WibbeltStore& store, const QUuid& project);

Q_SIGNALS:
    // A write of a project's decision has ended (the steering's, whichever attached first).
    void decisionWritten();

private:
    const SteeringReading* m_steering = nullptr;
    const ActivityReading* m_activity = nullptr;
    const RunningReading* m_running = nullptr;
    const AgentsAtWork* m_agentsAtWork = nullptr;
    const EveningReading* m_evening = nullptr;
    const LookAlikes* m_lookAlikes = nullptr;
    LifecycleFacts m_lifecycle;
    CalloutInbox* m_calloutInbox = nullptr;
    GoalNoteSource m_goalNotes;
    CostNoteSource m_costNotes;
    std::function<bool()> m_claudeLimitTight;
    std::function<QSet<QString>()> m_sessionFolders;
    std::function<MailReading()> m_mail;
    DisplayReading m_display;
    PanelReading m_panel;
    std::function<void(const QUuid&)> m_openIdeaSender;
};

} // namespace tavrin
