#pragma once

// The resets part of an agent's limit page: the early reset the store found, the free resets
// the user noted and has still to use (each can be marked used; a model on the kit's list),
// and a picker to note one more. The picker's date is the section's own state; the lines follow
// the store's limits and configuration in place.

#include "Tavrin/Store/StoreAspect.h"
#include "Tavrin/Usage/ResetsText.h"
#include "Tavrin/Usage/Views/PageClock.h"

#include <QWidget>

class QDateTimeEdit;
class QVBoxLayout;

namespace tavrin {

class RowListView;
class UsageStore;
class WibbeltStore;

class ResetsSection final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResetsSection)

public:
    // `tool` is "Claude" or "Codex".
    ResetsSection(WibbeltStore& store, QString tool, PageClock clock, QWidget* parent = nullptr);

    QDateTimeEdit* untilPicker() const { return m_until; }
    // The free resets still to use, each with "Mark Used".
    RowListView& savedList() const { return *m_saved; }
    // Notes a free reset valid until the picker's date.
    void add();

private:
    void storeChanged(StoreAspects aspects);
    void refresh();
    QWidget* pickerRow();
    QWidget* usageLink();

    WibbeltStore& m_store;
    UsageStore& m_usage;
    QString m_tool;
    PageClock m_clock;
    QVBoxLayout* m_early;
    RowListView* m_saved;
    std::vector<ResetsText::SavedRow> m_savedRows;
    QWidget* m_usageLink = nullptr;
    QDateTimeEdit* m_until = nullptr;
};

} // namespace tavrin
