#pragma once

// The small month calendar of the goal editor: one month at a time with its weekday header,
// paging by month, today outlined and the chosen day filled. Days before today cannot be
// picked. Picking a day brings the view back to that day's month; a selection set from outside
// (the editor's presets) leaves a paged month where it is.

#include "common/LocalCalendar.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QToolButton;

namespace tavrin {

class GoalMonthPicker final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GoalMonthPicker)

public:
    using Clock = std::function<QDateTime()>;

    GoalMonthPicker(LocalCalendar calendar, Clock clock, QDateTime selection, QWidget* parent = nullptr);

    const QDateTime& selection() const { return m_selection; }
    void setSelection(const QDateTime& selection);
    // Pages by whole months from the month shown.
    void step(int months);
    // A day of the month shown.
    QDateTime shownMonth() const { return m_month.value_or(m_selection); }
    QString title() const;
    // The button of that day of the month shown; nullptr for a day the month lacks.
    QToolButton* dayButton(int day) const;

Q_SIGNALS:
    // The user picked a day (its start).
    void picked(const QDateTime& day);

private:
    void rebuild();
    QToolButton* dayCell(const QDateTime& day, const QDate& today);

    LocalCalendar m_calendar;
    Clock m_clock;
    QDateTime m_selection;
    std::optional<QDateTime> m_month; // set while paged away from the selection's month
    QLabel* m_title;
    QGridLayout* m_grid;
};

} // namespace tavrin
