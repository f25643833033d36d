#pragma once

// The token page's period control: one segment each for today, the week, the month and the
// year, exactly one of them chosen.

#include "Tavrin/Usage/TokenPeriod.h"

#include <QWidget>

class QButtonGroup;

namespace tavrin {

class PeriodPicker final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeriodPicker)

public:
    explicit PeriodPicker(ClaudeTokenHistory::Period chosen, QWidget* parent = nullptr);

    ClaudeTokenHistory::Period chosen() const;
    // As a click does: chooses the segment and tells.
    void choose(ClaudeTokenHistory::Period period);

Q_SIGNALS:
    void chosenChanged(tavrin::ClaudeTokenHistory::Period period);

private:
    QButtonGroup* m_group;
};

} // namespace tavrin
