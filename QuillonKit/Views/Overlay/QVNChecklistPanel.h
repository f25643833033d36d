#pragma once

// The floating card in which a tester works through a checklist task while using the
// application: the task list, the task page with a works / does-not-work pair and a note per
// step, and a collapsed form with just the next unchecked step. The model holds the tasks, the
// verdicts and the sending; the card keeps only whether it is collapsed and which step's note
// is open. GUI thread only.

#include <QCoro/QCoroTask>
#include <QFrame>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tavrin::quillon {

class ChecklistTaskRows;
class QVNChecklistModel;
struct ChecklistTask;

class QVNChecklistPanel final : public QFrame {
    Q_OBJECT

public:
    // `maxHeight`: the list's height budget; the task page's steps get that less 90, at least 80.
    QVNChecklistPanel(QVNChecklistModel& model, double maxHeight, std::function<void(QString status)> onSent,
                      std::function<void()> onClose, QWidget* parent = nullptr);

    // A run's status word in the tester's language.
    static QString statusText(const QString& status);

    bool isCollapsed() const { return m_collapsed; }
    std::optional<qint64> noteStep() const { return m_noteStep; }
    // Builds every text again, in the language of the moment.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct StepControls {
        QWidget* block = nullptr;
        QPushButton* pass = nullptr;
        QPushButton* fail = nullptr;
        QToolButton* noteButton = nullptr;
        QLineEdit* note = nullptr;
    };

    QWidget* header();
    QWidget* listPage();
    QWidget* runPage();
    QWidget* collapsedLine();
    QPushButton* verdictButton(qint64 step, bool passed, QWidget* parent);
    void rebuildSteps(const ChecklistTask& task);
    void showVerdict(QPushButton* button, qint64 step, bool passed);
    void refreshHeader();
    void refreshList();
    void refreshRun();
    void refreshCollapsed();
    void fitHeights();
    void tapVerdict(qint64 step, bool passed);
    void toggleNote(qint64 step);
    void toggleCollapsed();
    QCoro::Task<> sendRun(bool fromPage);

    QVNChecklistModel& m_model;
    double m_maxHeight;
    std::function<void(QString)> m_onSent;
    std::function<void()> m_onClose;
    bool m_collapsed = false;
    std::optional<qint64> m_noteStep;

    QToolButton* m_collapse = nullptr;
    QToolButton* m_back = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_progress = nullptr;
    QToolButton* m_close = nullptr;
    QFrame* m_divider = nullptr;
    QWidget* m_header = nullptr;

    QWidget* m_list = nullptr;
    QLabel* m_sentLine = nullptr;
    QLabel* m_emptyLine = nullptr;
    ChecklistTaskRows* m_rows = nullptr;
    QListView* m_taskList = nullptr;

    QWidget* m_run = nullptr;
    QScrollArea* m_stepScroll = nullptr;
    QWidget* m_stepContent = nullptr;
    QLabel* m_description = nullptr;
    std::vector<StepControls> m_steps;
    QString m_builtFor; // the id and steps the step blocks were built for
    QLabel* m_error = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_send = nullptr;
    QProgressBar* m_sendSpinner = nullptr;

    QWidget* m_collapsedLine = nullptr;
    QWidget* m_nextStep = nullptr;
    QLabel* m_nextCounter = nullptr;
    QLabel* m_nextText = nullptr;
    QPushButton* m_nextPass = nullptr;
    QPushButton* m_nextFail = nullptr;
    QWidget* m_allChecked = nullptr;
    QLabel* m_allCheckedText = nullptr;
    QPushButton* m_sendCollapsed = nullptr;
};

} // namespace tavrin::quillon
