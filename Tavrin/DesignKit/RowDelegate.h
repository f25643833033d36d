#pragma once

// Paints the lines of a RowListModel in the row vocabulary: an item's mark, title, grey
// subtitle, pills, quick choice buttons and the symbols of actions at its end; section
// headings; empty lines with their symbol; warning lines. Hover and selection are soft fills in the palette's own text
// colour. Quick choice buttons are areas of the painted row: they show as text, as buttons while the pointer is on
// their row, and a click on one reports its key instead of selecting the row. Row actions go the same way. One that
// cannot be taken stays dimmed text, its tooltip gives the reason, and a click on it neither reports it nor selects
// the row.

#include "Tavrin/DesignKit/RowLayout.h"

#include <QHash>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include <optional>

namespace tavrin {

class RowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RowDelegate)

public:
    explicit RowDelegate(QObject* parent = nullptr);

    // Where the pointer is over the view's rows (an invalid index: nowhere); the view tells.
    void setHover(const QModelIndex& index, const QPoint& point);
    // The text size changed: the fonts are taken anew.
    void forgetFonts() { m_fonts.reset(); }
    // The layout of the row at `index` inside `rect`, at the fonts of `context`.
    static RowLayout layoutOf(const QModelIndex& index, const QRect& rect, const QWidget* context);
    // Reports `button` of the row at `index` as a click on it does; false for one that cannot be
    // taken, which reports nothing.
    bool choose(const QModelIndex& index, const RowLayout::Button& button);
    // The colour of a row's trailing text over `palette`: red for an alert, its tint's colour
    // made legible on the window, else the secondary grey.
    static QColor trailingInk(const ListRow& row, const QPalette& palette);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

Q_SIGNALS:
    // A quick choice button of the row with this key was clicked; `choice` is the choice's key.
    void quickChosen(const QString& key, const QString& choice);
    // An action button of the row with this key was clicked.
    void actionChosen(const QString& key, const QString& action);

private:
    // How an item is painted besides its layout.
    struct Look {
        const RowFonts& fonts;
        const QPalette& palette;
        bool selected = false;
        bool hovered = false;
    };

    void paintItem(QPainter& painter, const QModelIndex& index, const ListRow& row, const RowLayout& layout,
                   const Look& look) const;
    void paintButtons(QPainter& painter, const QModelIndex& index, const ListRow& row, const RowLayout& layout,
                      const Look& look) const;
    static void paintSymbolButton(QPainter& painter, const RowLayout::Button& button, const Look& look, bool under,
                                  bool held);
    static std::optional<QColor> rowFill(const ListRow& row, const Look& look);

    QPersistentModelIndex m_hoverIndex;
    QPoint m_hoverPoint;
    // The button pressed and not yet released: its row and its place among the row's buttons.
    QPersistentModelIndex m_pressedIndex;
    std::optional<std::size_t> m_pressedButton;
    // Heights by shape, width and text size.
    mutable QHash<QString, int> m_heights;
    // The fonts rows are measured and painted with, and their key: a layout of a long list asks
    // for every row's height, and finding the text size means walking up the widget tree. The
    // context names width and fonts together: heights measured in it hold while it stays.
    struct Fonts {
        const QWidget* widget;
        const QAbstractItemView* view; // the widget, when it is a view
        RowFonts fonts;
        QString key;
        int width;
        QString context;
        int serial; // names the context to the models that keep the heights, unique to it
    };
    const Fonts& fontsFor(const QStyleOptionViewItem& option) const;
    mutable std::optional<Fonts> m_fonts;
};

} // namespace tavrin
