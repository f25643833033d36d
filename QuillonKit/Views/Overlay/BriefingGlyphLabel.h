#pragma once

// One briefing symbol as a widget of a fixed size, for rows and captions.

#include <QColor>
#include <QWidget>

namespace tavrin::quillon {

class BriefingGlyphLabel final : public QWidget {
public:
    BriefingGlyphLabel(QString name, QColor colour, int size, QWidget* parent = nullptr);

    const QString& name() const { return m_name; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QColor m_colour;
};

} // namespace tavrin::quillon
