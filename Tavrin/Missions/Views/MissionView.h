#pragma once

// The "Mission" tab of a project's page: the mission the runner holds (goal, project,
// dimension, state), the plan to review, its steps, the gate the run waits at, the live line and
// the controls. Built once, updated in place from the runner's signals: a change redraws the
// parts it touches (the live line alone, or the step rows that changed).

#include "Tavrin/DesignKit/MascotMood.h"
#include "Tavrin/Records/Mission.h"

#include <QSet>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <vector>

class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace tavrin {

class BusyMark;
class KitLabel;
class Mascot;
class MissionGateCard;
class MissionRunner;
class MissionStepRow;
class StatePill;
class WibbeltStore;
struct FolderCache;

class MissionView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MissionView)

public:
    // Runs the project's deep analysis again (the analyses' work, handed in by the assembly).
    using AnalyzeAgain = std::function<void(QUuid project)>;

    MissionView(WibbeltStore& store, MissionRunner& runner, QUuid project, AnalyzeAgain analyzeAgain = {},
                QWidget* parent = nullptr);

    // Opens the run confirmation (start or resume) for the runner's project.
    void askBeforeRun(bool resume);
    // Asks before the mission ends: Cancel ends the whole mission, not one step.
    void askBeforeCancel();

    QString goalText() const;
    QString subtitleText() const;
    QString pillText() const;
    MascotMood mascotMood() const;
    // The mascot's mood in the header: an idea while the mission runs or waits at a gate,
    // thumbs up once it is done, waving otherwise (also without a mission).
    static MascotMood moodFor(const std::optional<Mission::State>& state);
    // The content shown: "planning", "failed", "empty" or "mission".
    QString contentName() const;
    QString liveText() const;
    QStringList footerTexts() const;
    QPushButton* footerButton(const QString& text) const;
    const std::vector<MissionStepRow*>& stepRows() const { return m_rows; }
    MissionGateCard* gateCard() const { return m_gate; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildContent();
    QWidget* buildPlanning();
    QWidget* buildFailed();
    QWidget* buildEmpty();
    QWidget* buildMissionList();
    QWidget* buildGateRow();
    QWidget* buildLiveRow();
    QWidget* buildFooter();

    void showAll();
    void showHeader();
    void showContent();
    void showSteps();
    void showLive();
    void showFooter();

    const FolderCache* runnerProject() const;
    std::optional<QString> projectName() const;
    void toggleEvidence(const QUuid& step);
    void planMission();
    void backToOverview();

    WibbeltStore& m_store;
    MissionRunner& m_runner;
    const QUuid m_project;
    const AnalyzeAgain m_analyzeAgain;
    QSet<QUuid> m_expandedEvidence;

    KitLabel* m_goal = nullptr;
    KitLabel* m_subtitle = nullptr;
    StatePill* m_pill = nullptr;
    Mascot* m_mascot = nullptr;
    QStackedWidget* m_content = nullptr;
    KitLabel* m_failure = nullptr;
    QPushButton* m_tryAgain = nullptr;
    QPushButton* m_plan = nullptr;
    KitLabel* m_planHint = nullptr;
    QWidget* m_banner = nullptr;
    KitLabel* m_bannerLine = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    std::vector<MissionStepRow*> m_rows;
    QWidget* m_gateRow = nullptr;
    MissionGateCard* m_gate = nullptr;
    QWidget* m_live = nullptr;
    BusyMark* m_liveBusy = nullptr;
    KitLabel* m_liveText = nullptr;
    KitLabel* m_turns = nullptr;
    QHBoxLayout* m_footer = nullptr;
    std::vector<QPushButton*> m_footerButtons;
    QStringList m_footerShown;
};

} // namespace tavrin
