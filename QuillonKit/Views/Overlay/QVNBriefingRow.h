#pragma once

// One row of the daily briefing: its symbol in the kit's purple, the text over as many lines as
// it needs, and a chevron; the whole row is one button.

#include "QuillonKit/Overlay/QVNBriefingContent.h"

#include <QAbstractButton>

class QLabel;

namespace tavrin::quillon {

class QVNBriefingRow final : public QAbstractButton {
    Q_OBJECT
public:
    explicit QVNBriefingRow(const QVNBriefingContent::Row& row, QWidget* parent = nullptr);

    QVNBriefingAction action() const { return m_action; }
    QString rowText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVNBriefingAction m_action;
    QLabel* m_text;
};

} // namespace tavrin::quillon
