#pragma once

// One project of a calibration pair: its name with the key that picks it, and its line of
// description (at most seven lines). Clicking anywhere on it picks it.

#include "Tavrin/Analyses/Views/FontRoles.h"

#include <QFrame>

class QLabel;

namespace tavrin {

class PairCard final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PairCard)

public:
    // `glyph` is the key's sign, "←" or "→".
    PairCard(const QString& glyph, QWidget* parent = nullptr);

    void present(const QString& name, const QString& line);
    QString name() const;
    QString line() const;

Q_SIGNALS:
    void picked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_name;
    QLabel* m_glyph;
    QLabel* m_line;
    FontRoles m_fonts;
};

} // namespace tavrin
