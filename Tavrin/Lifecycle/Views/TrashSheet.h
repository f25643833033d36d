#pragma once

// The sheet that moves a batch of decided projects to the Trash: it asks git and GitHub what
// is still open, sorts the projects into ready, tickable and staying ones, lets the user tick,
// asks for the number of projects that will go typed out, runs the batch and shows what
// happened. It moves nothing itself: the Trash slice does, checking each project afresh.

#include "Tavrin/Lifecycle/TrashBalance.h"
#include "Tavrin/Lifecycle/TrashCheck.h"

#include <QDialog>
#include <QSet>

#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavrin {

class TrashStore;

class TrashSheet final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrashSheet)

public:
    // Starts the checks at once.
    TrashSheet(TrashStore& trash, std::vector<TrashItem> items, QWidget* parent = nullptr);

    // For the views' tests: the ticks and the typed confirmation as a user sets them.
    void setTicked(const QUuid& id, bool ticked);
    void setTyped(const QString& typed);
    bool moveEnabled() const;
    // Runs the batch with the current choice.
    void run();
    const std::optional<TrashBalance>& balance() const { return m_balance; }
    bool checked() const { return m_checks.has_value(); }
    // While the batch runs the sheet stays: it always ends on its result.
    void reject() override;

private:
    void rebuild();
    QWidget* choiceView();
    QWidget* resultView();

    TrashStore& m_trash;
    std::vector<TrashItem> m_items;
    std::optional<std::vector<TrashCheck>> m_checks;
    QSet<QUuid> m_ticked;
    QString m_typed;
    bool m_running = false;
    std::optional<TrashBalance> m_balance;
    QVBoxLayout* m_layout;
    QWidget* m_view = nullptr;
    QPushButton* m_move = nullptr;
};

} // namespace tavrin
