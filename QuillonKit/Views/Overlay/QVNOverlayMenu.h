#pragma once

// The tester button's menu: the tester's handle, the task progress and the action rows, on a
// rounded panel placed beside the button towards the larger half of the window, scrolling when
// the room is short. Each row closes the menu and then runs its action.

#include <QFrame>

class QScrollArea;
class QVBoxLayout;

namespace tavrin::quillon {

class QVNFeedbackOverlayModel;

class QVNOverlayMenu final : public QFrame {
    Q_OBJECT

public:
    QVNOverlayMenu(QVNFeedbackOverlayModel& model, QWidget* host);
    // Rebuilds the rows from the model and places the panel for this button centre.
    void refresh(QPointF buttonCenter);

private:
    void rebuild();
    QWidget* header(const QString& text, const QString& identifier);
    // The panel's height beside its rows: its border, its margins and the scroll area's frame.
    int aroundRows() const;

    QVNFeedbackOverlayModel& m_model;
    QScrollArea* m_scroll;
    QWidget* m_rows;
    QVBoxLayout* m_layout;
};

} // namespace tavrin::quillon
