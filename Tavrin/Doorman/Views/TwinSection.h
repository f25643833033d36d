#pragma once

// "Newly started": the project looks like an older one; merge it there or let it stand alone.

#include "Tavrin/Doorman/Doorman.h"

#include <QWidget>

#include <optional>

class QPushButton;

namespace tavrin {

class DoormanStore;
class KitLabel;

class TwinSection final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TwinSection)
public:
    explicit TwinSection(DoormanStore& doorman, QWidget* parent = nullptr);

    // Hidden without a match.
    void update(const std::optional<Doorman::Match>& match);
    QString text() const;
    QPushButton* mergeButton() const { return m_merge; }
    QPushButton* aloneButton() const { return m_alone; }

private:
    DoormanStore& m_doorman;
    std::optional<Doorman::Match> m_match;
    KitLabel* m_text;
    QPushButton* m_merge;
    QPushButton* m_alone;
};

} // namespace tavrin
