#pragma once

// The main window's steering lists: Continuing, Parked, Stopped, Undecided (one list view for
// the four verdict lists) and All Projects. Each shows project rows under section headings;
// due parks and undecided rows carry quick decision buttons, and after a quick decision on the
// Undecided list the selection moves on to the neighbouring project. The rows follow the
// steering slice's rows; of the store, the search text (All Projects), the limit of active
// projects and the open goals (Continuing) and the selection; the documents the search matches, the search's.
// Before the first watch folder, All Projects shows the invitation to pick one above its rows.

#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Store/MainList.h"
#include "Tavrin/Store/StoreAspect.h"

#include <optional>

namespace tavrin {

class SteeringStore;

class VerdictList final : public RowListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VerdictList)

public:
    VerdictList(SteeringStore& steering, MainList list, QWidget* parent = nullptr);

    // The texts drawn, top to bottom (headings, titles, subtitles, empty lines), for tests.
    QStringList texts() const { return rows().texts(); }
    // The row that preselection picks, as upper-case UUID text.
    std::optional<QString> firstRow() const { return m_firstRow; }
    void refresh();

private:
    void storeChanged(StoreAspects aspects);
    void refreshAll();
    // Redraws only the rows the steering rows changed since they were shown; false when that
    // cannot tell the list's new lines (another list, a search, a row that moves or comes).
    bool refreshChanged();
    // A work-step button of a Continuing row: In Progress and Focus through the store.
    void workStep(const QString& key, const QString& step);
    // The quick verdict `choice` of the row with `key` was chosen.
    void quickChoice(const QString& key, const QString& choice);

    SteeringStore& m_steering;
    MainList m_list;
    std::optional<QString> m_firstRow;
    QString m_shownSearch;
    qint64 m_shownLimit = 0;
    qint64 m_shownVersion = -1; // of the steering rows
};

} // namespace tavrin
