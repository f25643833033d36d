#pragma once

// A retired project's attachments on the store: its package built from the reports the
// hygiene and developer-space slices hold, the reports made sure of before a review, the one
// adviser call (unless the project's watch folder has the adviser off), and the clean-up of what
// the user ticked, each kind through the engine that owns it, followed by a fresh permission
// scan. Nothing is thrown: outcomes go to the status line and the log.

#include "Tavrin/Leftovers/CleanupAdvisor.h"
#include "Tavrin/Leftovers/ProjectAttachments.h"
#include "Tavrin/ReadModel/SteeringItem.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUuid>

#include <optional>
#include <stop_token>

namespace tavrin {

class DevSpaceStore;
class HygieneStore;
class WibbeltStore;

class LeftoversStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LeftoversStore)

public:
    // The package is built from the reports of `hygiene` and `devSpace`, which the assembly hands
    // in and which outlive the slice.
    LeftoversStore(WibbeltStore& store, HygieneStore& hygiene, DevSpaceStore& devSpace, QObject* parent = nullptr);
    ~LeftoversStore() override;

    HygieneStore& hygiene() const { return m_hygiene; }
    DevSpaceStore& devSpace() const { return m_devSpace; }

    // For the given verdict, else the row's own counting decision; none for one to continue.
    std::optional<ProjectAttachments::Package> attachments(const SteeringItem& item, std::vector<CloudTrace> cloud,
                                                           std::optional<PortfolioDecision::Verdict> verdict) const;
    // The cloud traces and outside-service keys of a project folder, read off the GUI thread.
    QCoro::Task<std::vector<CloudTrace>> scanCloud(QString path) const;
    // Runs the permission scan when one of its reports is still missing.
    QCoro::Task<> prepareAttachments();

    bool advisorAllowed(const QString& path) const;
    // An unknown folder changes nothing; the configuration is saved otherwise.
    void setAdvisor(QUuid folder, bool allowed);

    struct Advised {
        QHash<QString, CleanupAdvisor::Line> advice;
        // The listing as it went to the model, without the fixed texts around it.
        QString sent;
    };
    // None when the adviser is off here, the Claude limit is tight, no provider answers, nothing
    // is cleanable, the call fails or the answer holds nothing usable.
    QCoro::Task<std::optional<Advised>> adviseAttachments(ProjectAttachments::Package package,
                                                          std::optional<QString> lastCommit);
    QCoro::Task<> cleanAttachments(ProjectAttachments::Package package, QSet<QString> selected);

private:
    WibbeltStore& m_store;
    HygieneStore& m_hygiene;
    DevSpaceStore& m_devSpace;
    std::stop_source m_stop;
};

} // namespace tavrin
