#pragma once

// The page "Portfolio Knowledge": the toolbar with the search field and the scan menu, then
// either the empty state, which offers the first scan or says that the last one found nothing, or the content column:
// the question to the portfolio, the portfolio summary, and one of the search hits, the capabilities of one tag or the
// map of the most used tags. Each capability row opens its project's folder or editor. The search waits for a short
// pause in typing and runs on a worker, so typing never waits on it. The page keeps no data: what it shows comes from
// the store and ends with the page.

#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace tavrin {

class BusyMark;
class CapabilityHeatmap;
class EmptyTabState;
class KitLabel;
class KnowledgeStore;
class KnowledgeToolbar;
class RowListView;
class SymbolIcon;
class WibbeltStore;

class KnowledgePage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KnowledgePage)

public:
    static constexpr int searchPauseMs = 150;
    // Opens a project folder in the editor.
    using EditorOpener = std::function<void(const QString& folder)>;

    KnowledgePage(WibbeltStore& store, KnowledgeStore& knowledge, EditorOpener openEditor, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeEmptyState();
    QWidget* makeContent();
    QWidget* makeAskPanel(QWidget* parent);
    QWidget* makeSummaryCard(QWidget* parent);
    QWidget* makeResults(QWidget* parent);
    QWidget* makeTagDetail(QWidget* parent);
    QWidget* makeMap(QWidget* parent);
    RowListView* capabilityList(const QString& name, std::vector<QString>& paths, QWidget* parent);
    void refresh();
    void refreshAsk();
    void search();
    void showTag(const std::optional<QString>& tag);
    void ask();
    void open(const QString& path, const QString& action);

    WibbeltStore& m_store;
    KnowledgeStore& m_knowledge;
    EditorOpener m_openEditor;
    KnowledgeToolbar* m_toolbar = nullptr;
    QStackedWidget* m_view = nullptr;
    QWidget* m_emptyState = nullptr;
    EmptyTabState* m_placeholder = nullptr;
    QPushButton* m_emptyScan = nullptr;
    QScrollArea* m_content = nullptr;
    QWidget* m_summaryCard = nullptr;
    KitLabel* m_summary = nullptr;
    QWidget* m_resultsSection = nullptr;
    KitLabel* m_resultsHeader = nullptr;
    RowListView* m_results = nullptr;
    std::vector<QString> m_resultPaths;
    QWidget* m_mapSection = nullptr;
    KitLabel* m_mapHeader = nullptr;
    CapabilityHeatmap* m_map = nullptr;
    QWidget* m_tagSection = nullptr;
    KitLabel* m_tagTitle = nullptr;
    KitLabel* m_tagHeader = nullptr;
    RowListView* m_tagList = nullptr;
    std::vector<QString> m_tagPaths;
    QLineEdit* m_question = nullptr;
    QPushButton* m_askButton = nullptr;
    SymbolIcon* m_askIcon = nullptr;
    BusyMark* m_askBusy = nullptr;
    QLabel* m_answer = nullptr;
    QTimer m_searchPause;
    std::optional<QString> m_selectedTag;
    quint64 m_searches = 0; // the newest search's number: an older one's hits are dropped
    bool m_asking = false;
};

} // namespace tavrin
