#pragma once

// The goal sheet: what is to be reached, by when (presets and a month view) and which projects
// it touches. A request with a goal changes that goal, one without writes a new goal, preset to
// a project when the request names one. An overdue goal keeps its stored due day unless the
// user picks another. "Remove Goal" asks once more in place before it removes. Every way out
// clears the store's request, which closes the sheet.

#include "Tavrin/Goals/GoalSheetRequest.h"
#include "Tavrin/ReadModel/SteeringItem.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>

#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace tavrin {

class GoalMonthPicker;
class GoalStore;
class ProjectPicker;
class RefusalLine;

class GoalEditor final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GoalEditor)

public:
    GoalEditor(GoalStore& goals, std::vector<SteeringItem> items, GoalSheetRequest request, QWidget* parent = nullptr);

    const GoalSheetRequest& request() const { return m_request; }
    const QDateTime& due() const { return m_due; }
    const QStringList& chosenProjects() const { return m_projects; }
    QString dueText() const;
    QString distanceText() const;
    // The preset buttons highlighted now, by caption.
    QStringList highlightedPresets() const;

    QPlainTextEdit* textField() const { return m_text; }
    RefusalLine* refusalLine() const { return m_refusal; }
    QLineEdit* searchField() const { return m_search; }
    ProjectPicker* candidateList() const { return m_candidates; }
    GoalMonthPicker* monthPicker() const { return m_picker; }
    QPushButton* presetButton(const QString& label) const;
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    // Absent for a new goal.
    QPushButton* removeButton() const { return m_remove; }

    void save();
    // The first click asks, the second removes.
    void removeGoal();
    void cancel();
    // Escape: as Cancel.
    void reject() override;
    void choose(const QString& path);
    void unchoose(const QString& path);

private:
    QWidget* whatSection();
    QWidget* whenSection();
    QWidget* projectsSection();
    QLayout* buttons();
    void setDue(const QDateTime& due, bool byUser);
    void refreshDue();
    void refreshProjects();
    void refreshSave();
    // Lets the store's request go, so the sheet is not shown again.
    void releaseRequest();

    GoalStore& m_goals;
    std::vector<SteeringItem> m_items;
    GoalSheetRequest m_request;
    QDateTime m_due;
    bool m_dueChosen = false; // the user picked a day or a preset
    QStringList m_projects;
    bool m_confirmingRemove = false;

    QPlainTextEdit* m_text = nullptr;
    RefusalLine* m_refusal = nullptr; // words past the cap on handed texts
    std::vector<QPushButton*> m_presets;
    GoalMonthPicker* m_picker = nullptr;
    QLabel* m_dueLabel = nullptr;
    QLabel* m_distance = nullptr;
    QVBoxLayout* m_chosen = nullptr;
    QLineEdit* m_search = nullptr;
    ProjectPicker* m_candidates = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_remove = nullptr;
};

} // namespace tavrin
