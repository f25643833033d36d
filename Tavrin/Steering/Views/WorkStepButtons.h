#pragma once

// The buttons that take a project on Continue into In Progress and up to three In-Progress
// projects into Focus. The rules of which buttons show and which are enabled are pure
// functions; a click reports the step, and the list that places the buttons hands it to the
// store, which checks the same rules again.

#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

namespace tavrin {

class WorkStepButtons final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorkStepButtons)
public:
    static constexpr int focusLimit = 3;

    struct State {
        bool inProgress = false;
        bool inFocus = false;
        // How many projects hold a place in Focus now.
        int focusedCount = 0;

        bool operator==(const State&) const = default;
    };

    enum class Step { setFocus, removeFocus, notInProgress, markInProgress };

    struct Button {
        Step step = Step::markInProgress;
        QString label;
        bool enabled = true;
        QString tooltip;

        bool operator==(const Button&) const = default;
    };

    static std::vector<Button> buttons(const State& state);
    static QString label(Step step);
    // The step a button's label names, for a list that reports its row actions by caption.
    static std::optional<Step> stepOf(const QString& label);
    // The item is in Focus when the list holds its path exactly (no trailing-slash folding).
    static bool inFocus(const QStringList& focusPaths, const QString& path);

    // The buttons' text at `points` of the scaled font.
    explicit WorkStepButtons(const State& state, double points = 12, QWidget* parent = nullptr);
    // The buttons are made again only when the state differs from the one shown.
    void setState(const State& state);

Q_SIGNALS:
    void focusRequested(bool on);
    void inProgressRequested(bool on);

private:
    void emitStep(Step step);
    // The place of the button with the keyboard focus; -1 when none has it.
    int focusedButton() const;

    double m_points;
    std::optional<State> m_shown;
};

} // namespace tavrin
