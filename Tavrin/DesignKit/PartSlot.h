#pragma once

// One part of a page that is built once per route and updated in place: the slot keeps the
// widget of the part and the key of what it shows, and builds the part again only when the key
// differs. Everything else on the page, the focus inside it and the scroll position around it,
// stays. An empty part hides the slot, which then takes no room in its layout.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tavrin {

class PartSlot final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PartSlot)

public:
    explicit PartSlot(QWidget* parent = nullptr);

    // Shows what `make` builds (nullptr: nothing) when `key` differs from the key shown; the
    // old part is retired through WidgetSwap. True when the part was built anew.
    bool put(const QString& key, const std::function<QWidget*()>& make);
    // The same, but a part already shown is first offered to `update`, which brings it up to
    // date in place and says so (false: it cannot, and the part is built anew).
    bool put(const QString& key, const std::function<QWidget*()>& make, const std::function<bool(QWidget*)>& update);
    QWidget* part() const { return m_part; }
    // `part` at the top of a column whose room below it stays empty: a page's frame whose
    // column is taller than it.
    static QWidget* atTop(QWidget* part);

private:
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_part;
    std::optional<QString> m_key;
};

} // namespace tavrin
