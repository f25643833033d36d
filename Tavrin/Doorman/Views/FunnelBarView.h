#pragma once

// The analysis funnel in the project list's header: Discovered → Rated → Deep with their counts,
// a button to rate what waits for the triage and one to deepen the rated projects with a gem
// score of 60 or more (both shown only when something waits, greyed while a scan runs), and a
// check box that hides retired projects. Follows the store; holds no state but the check box.

#include "Tavrin/Store/PriorityProject.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace tavrin {

class WibbeltStore;

class FunnelBarView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FunnelBarView)

public:
    // `projects`: the rows the project list shows; `deepen` starts the deep analyses of the
    // rated projects (the analyses feature's).
    FunnelBarView(WibbeltStore& store, std::function<std::vector<PriorityProject>()> projects,
                  std::function<void()> deepen, QWidget* parent = nullptr);

    bool hideRetired() const;
    void setHideRetired(bool hide);
    void refresh();

Q_SIGNALS:
    void hideRetiredChanged(bool hide);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* stage(const QString& label, const QColor& color, QLabel*& count);

    WibbeltStore& m_store;
    std::function<std::vector<PriorityProject>()> m_projects;
    QLabel* m_discovered = nullptr;
    QLabel* m_rated = nullptr;
    QLabel* m_deep = nullptr;
    QPushButton* m_rate = nullptr;
    QPushButton* m_deepen = nullptr;
    QCheckBox* m_hideRetired = nullptr;
};

} // namespace tavrin
