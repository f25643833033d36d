#pragma once

// A view that sets its fonts or sizes from the interface text size calls follow() once, in place
// of an event() override of its own, and its `relayout` runs whenever the scale of its window
// changes (Typography::apply) and on the other events of the view it names (a Show for a view
// built apart from its window, a ParentChange for one moved into another).

#include <QEvent>
#include <QObject>

#include <functional>
#include <initializer_list>
#include <vector>

class QWidget;

namespace tavrin {

class ScaleFollower final : public QObject {
public:
    // The follower is a child of `view` and goes with it.
    static void follow(QWidget* view, std::function<void()> relayout, std::initializer_list<QEvent::Type> alsoOn = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScaleFollower(QWidget* view, std::function<void()> relayout, std::initializer_list<QEvent::Type> alsoOn);

    QWidget* m_view;
    std::function<void()> m_relayout;
    std::vector<QEvent::Type> m_alsoOn;
};

} // namespace tavrin
