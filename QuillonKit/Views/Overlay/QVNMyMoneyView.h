#pragma once

// The tester's "My money" page: the pay rules, the totals (released, in review, bonuses, on
// hold), whether it is play money of the pilot, and every booking with its status. Loads when
// shown and on refresh or retry; once figures have arrived they stay, also when a refresh fails.
// GUI thread only.

#include "QuillonKit/Money/QVNMoney.h"

#include "QuillonKit/KitSource.h"

#include <QCoro/QCoroTask>
#include <QTimeZone>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QScrollArea;
class QToolButton;

namespace tavrin::quillon {

class QVNMyMoneyView final : public QWidget {
    Q_OBJECT

public:
    // What the loaded content says, from one record.
    struct Lines {
        bool showAmounts = false;
        QString rate;
        QString bugs;
        QString bonuses;
        QString totalTitle;
        std::vector<std::pair<QString, QString>> totalRows; // label, amount
        std::optional<QString> acrossApps;
    };

    // `showCompensation`: pay is agreed for this test, so real money shows its amounts too.
    QVNMyMoneyView(KitSource kit, bool showCompensation, QWidget* parent = nullptr);

    static Lines lines(const QVNMoney& money, bool showCompensation);
    static QString entryTitle(const QVNMoneyEntry& entry);
    static QString entrySubtitle(const QVNMoneyEntry& entry, const QTimeZone& zone = QTimeZone::systemTimeZone());

    const std::optional<QVNMoney>& money() const { return m_money; }
    bool failed() const { return m_failed; }
    bool loading() const { return m_loading; }

Q_SIGNALS:
    void loadFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    KitSource m_kit;
    QCoro::Task<> load();
    void refresh();
    QWidget* content(const QVNMoney& money);
    QWidget* failure();

    bool m_showCompensation;
    std::optional<QVNMoney> m_money;
    bool m_failed = false;
    bool m_loading = true;
    QToolButton* m_refresh;
    QScrollArea* m_scroll;
};

} // namespace tavrin::quillon
