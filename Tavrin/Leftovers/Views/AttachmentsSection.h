#pragma once

// The project page's "Still Attached" block for a parked, stopped or merged project: one framed
// line with the verdict, the package's summary and "Clean Up ›", which unfolds the clean-up list
// beneath it. It shows nothing for a project that continues or holds nothing outside its folder.
// The folder's cloud traces are scanned as soon as the section exists, and again when the
// decision changes, so that a project whose only leftovers are in the cloud shows them too.

#include "Tavrin/Leftovers/LeftoversStore.h"

#include <QUuid>
#include <QWidget>

#include <optional>

class QFrame;

namespace tavrin {

class AttachmentsPackageView;
class KitLabel;
class VerdictGlyph;
class WibbeltStore;

class AttachmentsSection final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttachmentsSection)

public:
    AttachmentsSection(WibbeltStore& store, LeftoversStore& leftovers, QUuid project, QWidget* parent = nullptr);

    // The framed line whose click unfolds and folds the clean-up list.
    QFrame& header() const { return *m_header; }
    void toggleOpen();
    // The unfolded clean-up list; nullptr while folded.
    AttachmentsPackageView* packageView() const { return m_package; }
    // Whether a scan of the folder is under way.
    bool scanning() const { return m_scanning; }
    void refresh();

private:
    std::optional<SteeringItem> item() const;
    std::optional<QString> lastCommit() const;
    void scanWhenDecisionChanged();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Follows the page's decision block, which the page builds anew as the decision changes.
    void followDecisionBlock();
    void verdictChosen(PortfolioDecision::Verdict verdict);
    // After a stop picked on the page: the sheet with the clean-up list, when anything can go.
    void offerAfterStop();

    WibbeltStore& m_store;
    LeftoversStore& m_leftovers;
    QUuid m_project;
    std::vector<CloudTrace> m_cloud;
    bool m_open = false;
    bool m_scanning = false;
    // The verdict the traces were last scanned for; none before the first scan.
    std::optional<std::optional<PortfolioDecision::Verdict>> m_scannedFor;
    QFrame* m_header;
    VerdictGlyph* m_glyph;
    KitLabel* m_summary;
    KitLabel* m_link;
    AttachmentsPackageView* m_package = nullptr;
};

} // namespace tavrin
