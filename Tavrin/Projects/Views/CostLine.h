#pragma once

// One paid service or domain on a project page: what it is, the monthly amount the user books
// for it (typed, committed with Return or on leaving the field; an empty field clears it),
// "Free" to book zero and "Open Page" for the provider's console. The field follows the cost
// book; an amount the book file did not take stays in the field, marked as not saved.

#include "Tavrin/Projects/CostItem.h"

#include <QWidget>

class QLineEdit;

namespace tavrin {

class CostRadarStore;
class KitLabel;
class LinkButton;

class CostLine final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CostLine)

public:
    CostLine(CostRadarStore& costs, QString path, CostItem item, QWidget* parent = nullptr);

    const CostItem& item() const { return m_item; }

    QLineEdit* amountField() const { return m_field; }
    LinkButton* freeButton() const { return m_free; }
    // Hidden for an item without a usable page.
    LinkButton* pageButton() const { return m_page; }
    KitLabel* label() const { return m_label; }
    // The field holds an amount the book file did not take.
    bool unsaved() const { return m_unsaved; }

private:
    void commit();
    void book(std::optional<double> amount);
    // Shows the book's amount, unless the user is typing.
    void showBooked();
    void setUnsaved(bool unsaved);

    CostRadarStore& m_costs;
    QString m_path;
    CostItem m_item;
    KitLabel* m_label = nullptr;
    QLineEdit* m_field = nullptr;
    LinkButton* m_free = nullptr;
    LinkButton* m_page = nullptr;
    bool m_unsaved = false;
};

} // namespace tavrin
