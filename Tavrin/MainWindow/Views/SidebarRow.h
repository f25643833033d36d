#pragma once

// One row of the sidebar: an icon (a symbol, or a drawn glyph such as a verdict), the title and
// an optional trailing text; the selected row stands on the accent colour.

#include <QAbstractButton>
#include <QColor>
#include <QRectF>

#include <functional>

namespace tavrin {

class SidebarRow final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SidebarRow)
public:
    explicit SidebarRow(QWidget* parent = nullptr);

    void setSymbol(const QString& symbol, const QColor& colour);
    // A drawn glyph (a verdict's) in place of the symbol; the row takes it over.
    void setLeading(QWidget* glyph);
    void setTrailing(const QString& trailing);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QString trailing() const { return m_trailing; }

    QSize sizeHint() const override;
    // False while the title is cut short for want of room.
    bool showsWholeTitle() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF titleBox() const;

    QWidget* m_leading = nullptr;
    QString m_symbol;
    QColor m_colour;
    QString m_trailing;
    bool m_selected = false;
};

} // namespace tavrin
