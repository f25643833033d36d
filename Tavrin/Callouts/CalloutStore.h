#pragma once

// The callouts' slice of the store: the lists the callout pages show, read from the store's
// cached callouts, and the edits of one callout, each a change through the callout actions
// (store.callouts()) that runs after the changes called before it. A link callout's page is read
// for its enrichment and kept as its link text (LinkText). Attached once by the application;
// GUI thread only, the database is reached through the I/O pool.

#include "Tavrin/Callouts/LinkReader.h"
#include "Tavrin/Callouts/ParaProjects.h"
#include "portfolio-library/Callouts/Find.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin {

class CalloutActions;
class CalloutAnswers;
class WibbeltStore;

class CalloutStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalloutStore)

public:
    explicit CalloutStore(WibbeltStore& store);
    ~CalloutStore() override;

    WibbeltStore& store() const { return m_store; }
    // The operations on one callout, on the store's callout database.
    CalloutActions& actions() const;
    LinkReader& links() { return m_links; }

    // The lists, in stored order (newest capture first); see calloutLists.
    std::vector<Find> eingangZurufe() const;
    std::vector<Find> resourceFinds() const;
    std::vector<Find> archivedZurufe() const;
    std::vector<Find> zurufeForProject(const QString& path) const;
    std::vector<Find> zurufeForArea(const QUuid& area, const QSet<QString>& areaProjectPaths) const;
    // The overview over the steering rows; `weiter` is the main window's list of projects to continue.
    ParaProjects paraProjectRows(const std::vector<SteeringItem>& steering, std::vector<SteeringItem> weiter) const;

    // Edits; each ends once written, with the callout and its place on the status line, or a
    // warning there when the database refused it. False when not saved or the callout is gone.
    QCoro::Task<bool> assignZurufToProject(QUuid id, std::optional<QString> project);
    QCoro::Task<bool> assignZurufToArea(QUuid id, std::optional<QUuid> area);
    QCoro::Task<bool> setZurufType(QUuid id, ZurufType type);
    // A title of only blanks keeps the old title; the type still applies.
    QCoro::Task<bool> editZuruf(QUuid id, std::optional<QString> title, std::optional<ZurufType> type);
    QCoro::Task<bool> archiveZuruf(QUuid id);
    QCoro::Task<bool> reopenZuruf(QUuid id);
    // Any change of one callout, reported like the edits above.
    QCoro::Task<bool> change(QUuid id, std::function<void(Find&)> change);
    // The short answer to a question or task (CalloutAnswers).
    QCoro::Task<> answerZuruf(QUuid id, bool force);

    // The place a callout's line names: the archive when closed, else its project's folder
    // name, "Area" for an area, else the Inbox.
    static QString placeName(const Find& find);

Q_SIGNALS:
    // The cached callouts changed.
    void calloutsChanged();

private:
    // Reads the callout's link, keeps what it said as the callout's link text and returns the
    // block the AI is given.
    QCoro::Task<QString> readLinkOf(Find find);
    static void keepPoints(const Find& find, const QStringList& points);

    WibbeltStore& m_store;
    LinkReader m_links;
    std::unique_ptr<CalloutAnswers> m_answers;
};

} // namespace tavrin
