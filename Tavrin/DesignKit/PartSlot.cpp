/*
 * Holds one widget under a key and builds a new one only for a different key. Before the first put
 * there is no key at all, so even an empty string counts as new then.
 */
#include "Tavrin/DesignKit/PartSlot.h"

#include "Tavrin/DesignKit/WidgetSwap.h"

#include <QBoxLayout>

namespace tavrin {

PartSlot::PartSlot(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setHidden(true); // until it holds a part
}

bool PartSlot::put(const QString& key, const std::function<QWidget*()>& make,
                   const std::function<bool(QWidget*)>& update)
{
    if (m_key == key)
        return false;
    if (m_part && update(m_part)) {
        m_key = key;
        return false;
    }
    return put(key, make);
}

bool PartSlot::put(const QString& key, const std::function<QWidget*()>& make)
{
    if (m_key == key)
        return false;
    // Kept even when `make` returns null, so that asking again for the same empty part does not
    // call `make` a second time.
    m_key = key;
    WidgetSwap::retire(m_part);
    Q_ASSERT_X(parentWidget(), "PartSlot::put", "the slot stands in its page before its first part");
    m_part = make();
    if (m_part)
        m_layout->addWidget(m_part);
    setHidden(!m_part);
    return true;
}

QWidget* PartSlot::atTop(QWidget* part)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(part);
    layout->addStretch();
    return column;
}

} // namespace tavrin
