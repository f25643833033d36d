#pragma once

// The once-a-day summary the overlay shows when the tester opens the tester button: a greeting,
// the money of yesterday and this week, up to three bug news, further messages, waiting
// retests, open checklist tasks and one "Let's go". Every row and the button hand their action
// to `onPick`. Money is loaded once each time the view is first shown; without a loader there is
// no money block.

#include "QuillonKit/Overlay/QVNBriefingContent.h"

#include "common/LocalCalendar.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QScrollArea>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tavrin::quillon {

struct QVNMoney;

class QVNDailyBriefingView final : public QScrollArea {
    Q_OBJECT
public:
    struct Inputs {
        QDateTime now;
        std::optional<QString> handle;
        std::function<QCoro::Task<std::optional<QVNMoney>>()> loadMoney;
        QVNBriefingContent content;
        LocalCalendar calendar = LocalCalendar::current();
    };

    QVNDailyBriefingView(Inputs inputs, std::function<void(QVNBriefingAction)> onPick, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    const std::optional<QVNMoneyDigest>& digest() const { return m_digest; }

Q_SIGNALS:
    // The money is in (or did not come); the view shows its final state.
    void moneySettled();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> loadMoney();
    void rebuild();
    QWidget* moneyBlock(const QVNMoneyDigest& digest);

    Inputs m_inputs;
    std::function<void(QVNBriefingAction)> m_onPick;
    bool m_loading = false;
    bool m_loadStarted = false;
    std::optional<QVNMoneyDigest> m_digest;
    QVBoxLayout* m_column = nullptr;
};

} // namespace tavrin::quillon
