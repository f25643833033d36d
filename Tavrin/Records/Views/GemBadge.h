#pragma once

// A project's gem score out of 100, coloured by how high it is.

#include <QWidget>

namespace tavrin {

class GemBadge final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GemBadge)
public:
    explicit GemBadge(int score, QWidget* parent = nullptr);

    // Secondary below 60, blue from 60 to 79, orange from 80.
    static QColor scoreColor(int score, const QPalette& palette);
    // "Gem score 72 of 100".
    static QString accessibleText(int score);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_score;
};

} // namespace tavrin
