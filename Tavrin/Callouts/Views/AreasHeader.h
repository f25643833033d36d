#pragma once

// What stands above the areas list's lines: the field that creates an area and the progress of
// a running vocabulary build (redrawn every 5 seconds). The vocabulary line, the AI's
// suggestions and the areas themselves are the list's rows.

#include <QWidget>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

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
    CalloutStore& m_callouts;
    QLineEdit* m_name;
    QPushButton* m_create;
    QWidget* m_progress;
    KitLabel* m_progressCount;
    KitLabel* m_progressLeft;
    QProgressBar* m_bar;
    QTimer* m_tick;
};

} // namespace tavrin
