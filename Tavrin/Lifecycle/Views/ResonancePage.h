#pragma once

// The resonance tool page: a header (progress, date, cluster count, recompute) over either the
// cards of the groups of similar projects or the detail of one group. Reads the resonance and
// lifecycle slices; every action calls a store operation. The store's resonance focus opens a
// group while the page is shown.

#include "Tavrin/Lifecycle/ResonanceCluster.h"
#include "Tavrin/Lifecycle/ResonanceVerdict.h"
#include "Tavrin/Lifecycle/Views/FolderOpeners.h"
#include "Tavrin/Store/FolderCache.h"

#include <QUuid>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tavrin {

class WibbeltStore;
class ResonanceStore;
class Pill;

class ResonancePage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResonancePage)

public:
    // Opens on the detail of the group at `initialClusterIndex` when it names one.
    explicit ResonancePage(WibbeltStore& store, std::optional<int> initialClusterIndex = std::nullopt,
                           QWidget* parent = nullptr);

    const std::optional<QUuid>& selectedId() const { return m_selected; }
    // Opens a group's detail (the automation focus does this too).
    void select(const std::optional<QUuid>& id);
    // The detail's way back: the list, and no resonance focus left in the store.
    void backToList();
    void refresh();
    void setFolderOpeners(FolderOpeners openers) { m_openers = std::move(openers); }

private:
    void storeChanged();
    void showCount(const QString& text);
    QWidget* buildMemberActions(const FolderCache& row, QWidget* parent);
    QWidget* buildCards();
    QWidget* buildCard(const ResonanceCluster& cluster);
    QWidget* buildCardMember(const FolderCache& row, QWidget* parent);
    // The verdict on orange; `titled` gives it the kind's symbol and the verdict's label on top.
    QWidget* verdictArea(const ResonanceVerdict& verdict, std::optional<ResonanceCluster::Kind> titled,
                         QWidget* parent);
    QWidget* verdictButton(const ResonanceCluster& cluster, QWidget* parent);
    QWidget* buildDetail(const ResonanceCluster& cluster);
    QWidget* placeholder(const QString& title, const QString& description);

    WibbeltStore& m_store;
    ResonanceStore& m_resonance;
    std::optional<QUuid> m_selected;
    // The focus last seen in the store: only a change to a group opens it.
    std::optional<QUuid> m_seenFocus;
    FolderOpeners m_openers = FolderOpeners::of(m_store);
    QLabel* m_progress;
    QLabel* m_asOf;
    Pill* m_count;
    QPushButton* m_recompute;
    QVBoxLayout* m_bodyLayout;
    QWidget* m_body = nullptr;
};

} // namespace tavrin
