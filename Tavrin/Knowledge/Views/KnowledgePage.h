#pragma once

// The page "Portfolio Knowledge": the portfolio summary, a search by meaning over every
// recorded capability, the map of the most used tags with the capabilities of one tag, and the
// question to the portfolio. The search waits for a short pause in typing and runs on a worker,
// so typing never waits on it.

#include <QTimer>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace tavrin {

class CapabilityHeatmap;
class KnowledgeStore;
class RowListView;
class WibbeltStore;

class KnowledgePage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KnowledgePage)

public:
    static constexpr int searchPauseMs = 150;

    KnowledgePage(WibbeltStore& store, KnowledgeStore& knowledge, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void search();
    void showTag(const std::optional<QString>& tag);
    void ask();

    WibbeltStore& m_store;
    KnowledgeStore& m_knowledge;
    QLabel* m_count = nullptr;
    QPushButton* m_scan = nullptr;
    QLabel* m_summary = nullptr;
    QLineEdit* m_query = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_empty = nullptr;
    QLabel* m_resultsHeader = nullptr;
    RowListView* m_results = nullptr;
    QLabel* m_mapHeader = nullptr;
    CapabilityHeatmap* m_map = nullptr;
    QLabel* m_tagHeader = nullptr;
    RowListView* m_tagList = nullptr;
    QLineEdit* m_question = nullptr;
    QPushButton* m_askButton = nullptr;
    QLabel* m_answer = nullptr;
    QTimer m_searchPause;
    std::optional<QString> m_selectedTag;
    quint64 m_searches = 0; // the newest search's number: an older one's hits are dropped
    bool m_asking = false;
};

} // namespace tavrin
