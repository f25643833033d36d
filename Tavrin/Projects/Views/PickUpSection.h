#pragma once

// "Pick Up Here": for a project decided to continue, the plain facts of where it stands (last
// commit, work not committed or pushed, the last agent session, the STATE.md hand-over); where
// the last analysis says to go on and why (quieter and cut short when
// commits came after it), or the quick rating's note, and the buttons that start work: an
// agent in a terminal, the deep analysis, the full report.

#include "Tavrin/Projects/ProjectPageTexts.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace tavrin {

class KitLabel;

class PickUpSection final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PickUpSection)
public:
    // What the buttons do; the page binds them to its project.
    struct Actions {
        std::function<void()> deepAnalyze;
        std::function<void()> continueInClaude;
        std::function<void()> startWith;
        std::function<void()> fullReport;
    };

    static const QString continuePrompt;

    explicit PickUpSection(Actions actions, QWidget* parent = nullptr);

    void update(const ProjectPageTexts::PickUp& pickUp);
    // The facts line above the text, one label per fact; none hides it.
    void setFacts(const QStringList& facts);
    QStringList facts() const { return m_factLines; }

    QString text() const;
    KitLabel* textLabel() const { return m_text; }
    QString note() const;
    // The buttons shown, in order.
    QStringList buttonTexts() const;
    QPushButton* button(const QString& text) const;

private:
    Actions m_actions;
    ProjectPageTexts::PickUp m_shown;
    QStringList m_factLines;
    QWidget* m_facts;
    KitLabel* m_note;
    KitLabel* m_text;
    QPushButton* m_startDeep;
    QPushButton* m_continue;
    QPushButton* m_startWith;
    QPushButton* m_again;
    QPushButton* m_report;
};

} // namespace tavrin
