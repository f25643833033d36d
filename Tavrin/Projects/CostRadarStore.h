#pragma once

// The cost radar's slice of the store: the last cost report, when it was made, whether a scan
// runs, and the user's cost book. A scan looks at the retired projects of the steering rows
// (decided to park, stop or merge, frozen, or quiet for a month) off the GUI thread, at most
// once an hour unless forced; a forced request during a scan makes one more scan after it.
//
// The book is read when the slice is attached. A book file that cannot be decoded is left as
// it is until the first amount is recorded, and then copied aside before the new book replaces
// it. An amount is recorded only once the book file holds it: a failed write says "⚠️ … not
// saved" on the status line, is logged, and leaves the book as it was.

#include "Tavrin/Projects/CostBook.h"
#include "Tavrin/Projects/CostCandidate.h"
#include "Tavrin/Projects/CostProject.h"
#include "Tavrin/Projects/CostSum.h"
#include "Tavrin/ReadModel/CostNoteSource.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Store/MainList.h"
#include "common/RecordFile.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin {

class WibbeltStore;

class CostRadarStore final : public QObject, public CostNoteSource {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CostRadarStore)

public:
    // Runs on the I/O pool: reads the candidates' and the known projects' folders.
    using Scanner = std::function<std::vector<CostProject>(const std::vector<CostCandidate>&, const QStringList&)>;
    // Opens the main window on a list with a selection (or none).
    using ListShower = std::function<void(MainList, std::optional<QString>)>;
    // The steering rows the radar reads; the steering slice's unless set.
    using RowsSource = std::function<const std::vector<SteeringItem>&()>;

    // Automatic scans wait this long after the last one.
    static constexpr qint64 rescanSeconds = 3600;

    // Reads the book from `bookPath` (CostBook::defaultPath() when empty).
    explicit CostRadarStore(WibbeltStore& store, QString bookPath = {}, QObject* parent = nullptr);

    WibbeltStore& store() const { return m_store; }
    ~CostRadarStore() override;

    void setScanner(Scanner scanner) { m_scanner = std::move(scanner); }
    void setListShower(ListShower shower) { m_showList = std::move(shower); }
    void setRowsSource(RowsSource rows) { m_rows = std::move(rows); }

    const std::optional<std::vector<CostProject>>& costReport() const { return m_report; }
    const std::optional<QDateTime>& costScannedAt() const { return m_scannedAt; }
    bool costScanning() const { return m_scanning; }
    const CostBook& costBook() const { return m_book; }
    const QString& bookPath() const { return m_bookFile.path(); }

    // Refreshes the report; returns when the scan (and a repeat asked for meanwhile) is done,
    // or at once when one runs already or the last is younger than an hour and not forced.
    QCoro::Task<> scanCosts(bool force);

    // The retired rows as the radar looks at them, in row order.
    static std::vector<CostCandidate> costCandidates(const std::vector<SteeringItem>& items, const QDateTime& now);
    std::optional<CostProject> costProject(const QString& path) const;
    // What the project still costs, for the steering views; none once it is no longer retired.
    std::optional<QString> costHint(const QString& path) const;
    // The items a retiring project would stop paying for: its unshared items, when it has a hint.
    std::vector<CostItem> costItemsToSave(const QString& path) const;
    // The hint with the items to save ("domain shop.com", "Supabase"), for the decision block.
    std::optional<CostNote> costNote(const QString& path) const override;
    // The provider of each item to save, in item order ("Supabase", "Domain"): the row menu's
    // "View Costs: Supabase, Domain…".
    QStringList providersToSave(const QString& path) const;
    // One item of the project's last report.
    std::optional<CostItem> costItem(const QString& path, const QString& itemId) const;
    // Calls `changed` after each change of what the radar says of any project (its report, the
    // book, the steering rows), as long as `context` lives.
    void watchCosts(QObject* context, std::function<void()> changed) const;
    // The costs list, with the known project of that folder selected.
    void showCosts(const QString& path) const override;
    // Calls `changed` after each change of the radar's own (its report, the book): the other
    // features' views follow the steering rows themselves.
    void watchCostNotes(QObject* context, std::function<void()> changed) const override;
    // Records (or with none clears) an amount; a negative or non-finite one counts as 0. False,
    // with the book unchanged, when the book file could not be written.
    bool setCost(std::optional<double> amount, const QString& path, const QString& item);
    // The report's projects, dearest first, then by name without regard to case.
    std::vector<CostProject> costProjectsSorted() const;
    CostSum costTotal() const;

Q_SIGNALS:
    // costReport and costScannedAt.
    void reportChanged();
    void scanningChanged();
    void bookChanged();

private:
    void loadBook();
    // Writes `book` to the file; a failure says why. The first write over an undecodable
    // file keeps a copy of it first.
    Result<void> saveBook(const CostBook& book);
    const std::vector<SteeringItem>& steeringItems() const;
    void setScanning(bool scanning);
    void log(QtMsgType type, const QString& text) const;

    WibbeltStore& m_store;
    RecordFile m_bookFile;
    Scanner m_scanner;
    ListShower m_showList;
    RowsSource m_rows;
    std::optional<std::vector<CostProject>> m_report;
    std::optional<QDateTime> m_scannedAt;
    bool m_scanning = false;
    bool m_scanAgain = false;
    CostBook m_book;
    std::stop_source m_stop;
};

} // namespace tavrin
