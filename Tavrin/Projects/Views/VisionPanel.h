#pragma once

// The card that says what the project is about: the owner's own words when there are any
// (with the AI's vision below as a quiet second opinion), else the AI's vision, and a link
// that opens the owner-intent editor.

#include "Tavrin/Projects/VisionCard.h"

#include <QWidget>

#include <optional>

class QPushButton;

namespace tavrin {

class VisionPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VisionPanel)
public:
    // Without `editable` the card has no button.
    VisionPanel(const std::optional<QString>& vision, const std::optional<QString>& intent, bool editable,
                QWidget* parent = nullptr);

    const VisionCard& card() const { return m_card; }
    QPushButton* editButton() const { return m_edit; }

Q_SIGNALS:
    void editRequested();

private:
    VisionCard m_card;
    QPushButton* m_edit = nullptr;
};

} // namespace tavrin
