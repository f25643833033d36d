#pragma once

// The clean-up list of one retired project: its attachments grouped by how far a clean-up can
// undo them, ticks (the package's own until the first change), the adviser's one call that
// moves the ticks, and the question before the ticked items are cleaned through the store. Its
// ticks and advice live as long as the view.

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/Leftovers/LeftoversStore.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QProgressBar;
class QPushButton;

namespace tavrin {

class KitLabel;
class LinkButton;
class RowListView;
class WibbeltStore;

class AttachmentsPackageView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttachmentsPackageView)

public:
    AttachmentsPackageView(WibbeltStore& store, LeftoversStore& leftovers, ProjectAttachments::Package package,
                           std::optional<QString> lastCommit, QWidget* parent = nullptr);

    RowListView& list() const { return *m_list; }
    QPushButton& cleanButton() const { return *m_clean; }
    // The ticks in effect: the user's, else the package's own.
    QSet<QString> selection() const;
    // The cleanable ticked items, in package order: all a clean-up ever touches.
    std::vector<ProjectAttachments::Item> chosen() const;
    void toggle(const QStringList& ids, bool on);
    // One adviser call; its answer moves the ticks.
    void ask();
    // Asks before the chosen items are cleaned.
    void confirm();
    // A button titled `cancelTitle` that calls `done`, which also runs once a confirmed
    // clean-up has returned, whatever its outcome (the sheet after a stop closes so).
    void setDone(const QString& cancelTitle, std::function<void()> done);

private:
    void refresh();
    void refreshHeader();
    std::vector<ListRow> groupRows(ProjectAttachments::Group group) const;
    ListRow itemRow(const ProjectAttachments::Item& item) const;

    WibbeltStore& m_store;
    LeftoversStore& m_leftovers;
    ProjectAttachments::Package m_package;
    std::optional<QString> m_lastCommit;
    std::optional<QSet<QString>> m_selected;
    QHash<QString, CleanupAdvisor::Line> m_advice;
    std::optional<QString> m_sent;
    bool m_asking = false;
    bool m_adviceFailed = false;
    bool m_showSent = false;
    bool m_showUsual = false;
    KitLabel* m_header;
    LinkButton* m_sentToggle;
    LinkButton* m_adviser;
    KitLabel* m_adviserOff;
    QProgressBar* m_progress;
    KitLabel* m_sentText;
    RowListView* m_list;
    KitLabel* m_footer;
    QPushButton* m_clean;
    QHBoxLayout* m_foot;
    std::function<void()> m_done;
};

} // namespace tavrin
