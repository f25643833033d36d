#pragma once

// One retest request in the queue: its title, the version it was fixed in, a thumbs-up and a
// thumbs-down per acceptance step, the failed-step hint, and the two answers. Shows the
// verdicts and the busy mark it is given; what a tap means is the queue's.

#include "QuillonKit/Checklists/RetestItem.h"
#include "QuillonKit/Checklists/RetestVerdicts.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;

namespace tavrin::quillon {

class RetestRowWidget final : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(qint64 step, bool passed)> thumb;
        std::function<void()> worksNow;
        std::function<void()> stillBroken;
    };

    RetestRowWidget(const RetestItem& item, Actions actions, QWidget* parent = nullptr);

    void showState(const RetestVerdicts::StepVerdicts& verdicts, bool busy);

private:
    struct StepThumbs {
        QToolButton* up = nullptr;
        QToolButton* down = nullptr;
    };

    qint64 m_stepCount;
    std::vector<StepThumbs> m_thumbs;
    QLabel* m_failedHint = nullptr;
    QWidget* m_answers = nullptr;
    QPushButton* m_worksNow = nullptr;
};

} // namespace tavrin::quillon
