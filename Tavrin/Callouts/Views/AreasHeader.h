#pragma once

// What stands above the areas list: the field that creates an area, the progress of a running
// vocabulary build (redrawn every 5 seconds) and the areas the AI suggested, each with
// "Accept" and "No". The suggestions are few and carry buttons, so they are widgets here; the
// areas themselves are the list's rows.

#include <QWidget>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace tavrin {

class CalloutStore;
class KitLabel;

class AreasHeader final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AreasHeader)

public:
    explicit AreasHeader(CalloutStore& callouts, QWidget* parent = nullptr);

    // Creates an area of the typed name and opens it; empties the field in every case.
    void add();
    QLineEdit& nameField() const { return *m_name; }
    // The progress line, e.g. "Project vocabulary: 3 of 40"; empty while no build runs.
    QString progressText() const;
    void refresh();

private:
    void refreshProgress();
    void refreshSuggestions();

    CalloutStore& m_callouts;
    QLineEdit* m_name;
    QPushButton* m_create;
    QWidget* m_progress;
    KitLabel* m_progressCount;
    KitLabel* m_progressLeft;
    QProgressBar* m_bar;
    QTimer* m_tick;
    QWidget* m_suggestions;
    QVBoxLayout* m_suggestionRows;
};

} // namespace tavrin
