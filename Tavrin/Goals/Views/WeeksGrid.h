#pragma once

// The six weeks of the goals calendar, Monday to Sunday, painted as one widget: each day's
// date, up to two to-do chips and three goal chips with counters for the rest. A click on a
// chip opens its to-do or goal; a click anywhere else in a day asks for a new to-do that day.

#include "Tavrin/Goals/CalendarWeeks.h"

#include <QUuid>
#include <QWidget>

#include <vector>

namespace tavrin {

class WeeksGrid final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WeeksGrid)

public:
    // What a point of the grid stands for.
    struct Hit {
        enum class Kind { Day, Todo, Goal };
        Kind kind = Kind::Day;
        QRect rect;
        QDateTime day;
        QUuid id; // of the to-do or goal
        QString text; // a chip's label
        QString tip;
        bool reached = false; // a reached goal's chip: struck through, paler
    };

    explicit WeeksGrid(LocalCalendar calendar, QWidget* parent = nullptr);

    void setDays(std::vector<CalendarDay> days);
    const std::vector<CalendarDay>& days() const { return m_days; }
    // Chips first, then the day under them; none outside the days.
    std::optional<Hit> hitAt(const QPoint& point) const;
    // Where the day's cell lies.
    QRect cellRect(int index) const;
    // Every chip and day area, in painting order.
    std::vector<Hit> hits() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void newTodoOn(const QDateTime& day);
    void todoChosen(const QUuid& id);
    void goalChosen(const QUuid& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    int headerHeight() const;
    int chipHeight() const;
    void paintCell(QPainter& painter, const CalendarDay& day, const QRect& cell) const;

    LocalCalendar m_calendar;
    std::vector<CalendarDay> m_days;
};

} // namespace tavrin
