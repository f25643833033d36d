#pragma once

// The tester's "My testing" page: the running period's counters, points and rank, the last ten
// weekly reports with their payout, and links to the tester's other pages, which open inside
// the page with a way back. Only reads; loads each time it is shown. GUI thread only.

#include "QuillonKit/SessionSnapshot.h"
#include "QuillonKit/Wire/TesterPointsResult.h"
#include "QuillonKit/Wire/WeeklySummaryResponse.h"

#include "QuillonKit/KitSource.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace tavrin::quillon {

class QVNTesterDashboardView final : public QWidget {
    Q_OBJECT

public:
    using PageMaker = std::function<QWidget*()>;
    // The pages of other parts of the overlay; a link without one is shown disabled.
    struct LinkedPages {
        PageMaker tasks;
        PageMaker sessionDetails;
    };

    // `onClose` ends the sheet the dashboard stands in, through its Close button; a dashboard
    // shown inside another page (a tab) gets none and shows no Close.
    QVNTesterDashboardView(KitSource kit, std::function<void()> onClose, LinkedPages pages = {},
                           QWidget* parent = nullptr);

    const std::optional<TesterPointsResult>& points() const { return m_points; }
    const std::vector<WeeklySummaryResponse>& submissions() const { return m_submissions; }
    const std::optional<SessionSnapshot>& snapshot() const { return m_snapshot; }
    bool isLoaded() const { return m_loaded; }

    // Whole minutes, the rest dropped: "1 min" for 119 seconds.
    static QString paidTimeText(qint64 foregroundSeconds);
    // "#3", "#3 of 40".
    static QString rankText(const TesterPointsResult& points);
    // The payout of a weekly report: the actual one, else the estimate; none without either.
    static std::optional<QString> payoutText(const WeeklySummaryResponse& report);

Q_SIGNALS:
    void loadFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    KitSource m_kit;
    QCoro::Task<> load();
    void refresh();
    QWidget* overview();
    void openPage(QWidget* page, const QString& title);
    void backToOverview();

    std::function<void()> m_onClose;
    LinkedPages m_pages;
    std::optional<TesterPointsResult> m_points;
    std::vector<WeeklySummaryResponse> m_submissions;
    std::optional<SessionSnapshot> m_snapshot;
    bool m_loaded = false;
    QStackedWidget* m_stack;
    QScrollArea* m_overview;
    QPushButton* m_back;
    // "My testing", or the title of the linked page shown in its place.
    QLabel* m_title = nullptr;
    QWidget* m_linked = nullptr;
};

} // namespace tavrin::quillon
