#pragma once

// The project cockpit: the page of the detail column for a project's tabs other than the
// overview. "readme" shows the README, "launch" the landing card and the marketing strategy,
// "bericht" and "mission" the analysis report as a sequence of sections, each a card of its
// own; without a report it offers the decision block and the first analysis. Above it all, a
// banner follows a running or just-finished full analysis.
//
// The page holds no data: it reads the project's row, the steering row and the analyses'
// running sets, and rebuilds its sections only when the project's row changed; a change of the
// running sets updates the banner and the analysis buttons in place.

#include "Tavrin/Projects/ReportPlan.h"
#include "Tavrin/Projects/Views/AnalysisCallToAction.h"
#include "Tavrin/Projects/Views/DemandPanel.h"
#include "Tavrin/Projects/Views/IntentEditor.h"
#include "Tavrin/Projects/Views/SetupCheckCard.h"
#include "Tavrin/Store/ProjectTab.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace tavrin {

class AnalysisRequests;
class WibbeltStore;
struct AnalysisState;

class ProjectReportPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectReportPage)
public:
    ProjectReportPage(WibbeltStore& store, QUuid project, ProjectTab tab, QWidget* parent = nullptr);

    // The page the project route shows on a tab other than the overview (the project page's);
    // nullptr on the overview and for an id that names no cached project.
    static ProjectReportPage* make(WibbeltStore& store, QUuid project, ProjectTab tab);

    // The sections of the first screen are built at once, the rest right after, so that the
    // page shows without waiting for what is below the fold.
    static constexpr size_t firstScreenBlocks = 6;
    // A page that is not painted (not on screen) builds the rest after this long.
    static constexpr int restDelayMs = 50;

    const std::vector<ReportBlock>& blocks() const { return m_blocks; }
    // True once every section is built.
    bool complete() const { return m_built == m_blocks.size(); }
    // The open owner-intent editor, else nullptr.
    IntentEditor* intentEditor() const { return m_editor; }
    void openIntentEditor();
    // The banner's text; empty when none shows.
    QString bannerText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // One analysis button: its label and state follow the running set it watches.
    struct RunButton {
        QPointer<QPushButton> button;
        QSet<QUuid> AnalysisState::*marks;
        QString idle;
        QString running;
    };

    QHBoxLayout* headingRow();
    void onStoreChanged();
    void rebuild();
    void buildBlocks(size_t upTo);
    void buildRest(quint64 generation);
    void refreshRuns();
    void refreshBanner();
    QWidget* build(const ReportBlock& block);
    QWidget* noReportState();
    QWidget* frozenCard();
    QWidget* findingsCard(const std::vector<QString>& findings);
    QWidget* grid(QWidget* left, QWidget* right);
    QWidget* radar(ReportBlock::Kind kind);
    QWidget* runButton(QSet<QUuid> AnalysisState::*marks, const QString& idle, const QString& running,
                       const QString& symbol, bool large, std::function<void(AnalysisRequests&)> start,
                       const QString& caption = {});
    QWidget* readmeTab();
    bool running(QSet<QUuid> AnalysisState::*marks) const;
    bool analyzing() const;
    void startDeep();
    QWidget* setupCheckCard(const SetupCheck& check);
    QWidget* callToAction();
    QWidget* demandPanel(const std::optional<DemandVerdict>& verdict);
    QCoro::Task<> saveIntent(QString text);

    WibbeltStore& m_store;
    QUuid m_project;
    ProjectTab m_tab;
    std::optional<WibbeltData> m_record;
    bool m_analyzing = false;
    std::vector<ReportBlock> m_blocks;
    size_t m_built = 0;
    quint64 m_generation = 0;
    QVBoxLayout* m_layout;
    QWidget* m_banner;
    QWidget* m_content = nullptr;
    QTimer m_bannerTimer;
    std::vector<RunButton> m_runButtons;
    QPointer<SetupCheckCard> m_setupCheck;
    QPointer<AnalysisCallToAction> m_potentialCta;
    QPointer<DemandPanel> m_demand;
    QPointer<IntentEditor> m_editor;
};

} // namespace tavrin
