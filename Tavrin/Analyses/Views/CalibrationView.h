#pragma once

// The calibration page (the main window's tool page "calibrate"): two projects side by side,
// "Which matters more to you?", picked with ← and → or a click, skipped with the space bar.
// Each pick is recorded in the taste calibration; after a round of 15 pairs the page shows
// how often the AI's own scores agree, up to five pairs where they do not, and offers another
// round or deleting every comparison.

#include "Tavrin/Analyses/TasteCalibration.h"
#include "Tavrin/Analyses/Views/FontRoles.h"

#include "Tavrin/DesignKit/Confirmation.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace tavrin {

class CalibrationStore;
class PairCard;
class WibbeltStore;

class CalibrationView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalibrationView)

public:
    explicit CalibrationView(WibbeltStore& store, QWidget* parent = nullptr);

    const std::vector<std::pair<QString, QString>>& pairs() const { return m_pairs; }
    int index() const { return m_index; }
    bool showsResult() const { return m_index >= int(m_pairs.size()); }

    // Loads the calibration when the store has none, then starts a round.
    QCoro::Task<> appear();
    void newRound();
    void pickLeft() { pick(true); }
    void pickRight() { pick(false); }
    void skip();
    // Opens the deletion dialog; deleteAllConfirmed() is its destructive button.
    void askToStartOver();
    QCoro::Task<> deleteAllConfirmed();
    Confirmation* deleteConfirmation() const { return m_confirmation; }

    // The texts on screen, for the ones who look.
    QString progressText() const;
    QStringList resultTexts() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* pairPage();
    QWidget* resultPage();
    void pick(bool left);
    TasteCalibration currentTaste() const;
    void render();
    void renderResult();
    QLabel* addResultLine(const QString& text, TextStyle style, QFont::Weight weight, bool secondary);

    CalibrationStore& m_calibration;
    std::vector<std::pair<QString, QString>> m_pairs;
    int m_index = 0;
    QHash<QString, TasteCalibration::About> m_about;
    bool m_appeared = false;

    QStackedWidget* m_stack;
    PairCard* m_left;
    PairCard* m_right;
    QLabel* m_progress;
    QWidget* m_result;
    QList<QLabel*> m_resultLines;
    QPushButton* m_morePairs;
    QPushButton* m_startOver;
    QPointer<Confirmation> m_confirmation;
    FontRoles m_fonts;
};

} // namespace tavrin
