#pragma once

// The page of one callout ("find:" routes): its words, the AI's title, description, use and
// answer, its source, time, place, photo, link text and related projects, and the actions on
// it: prepare, answer, change the type, assign (AssignPicker), put off, close, reopen, hand it
// to Claude Code, delete (asked first). Built once per route, it looks the callout up in the
// store at every change of the callouts, the areas, the AI back end or a project it names, and
// builds again only the parts that read differently: the focus inside it (the assign picker's
// search), the scroll position around it and the link text it read stay.

#include "Tavrin/Store/ProjectRows.h"
#include "portfolio-library/Callouts/Find.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class DetailPage;
class PartSlot;
class WibbeltStore;

class CalloutPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalloutPage)

public:
    // The assign picker while it is open.
    QWidget* picker() const { return m_picker; }
    // Starts Claude Code in `path` with `prompt` as its task.
    using AgentStarter = std::function<void(const QString& path, const QString& prompt)>;

    CalloutPage(WibbeltStore& store, QUuid id, QWidget* parent = nullptr);

    void setAgentStarter(AgentStarter starter) { m_startAgent = std::move(starter); }
    // Brings every part in line with the callout, building only what differs.
    void refresh();

Q_SIGNALS:
    // Once per refresh that changed what the page shows.
    void updated();

private:
    // The parts of the page below its title, in their order.
    enum class Part { actions, mail, belongsTo, body, linkText, related, hint };
    static constexpr int partCount = int(Part::hint) + 1;
    // A line of "Also Fits": the project named, why, and the project it opens (none: null).
    struct RelatedLine {
        QString project;
        QString why;
        QUuid opens;
    };

    void projectsChanged(const ProjectRows& rows);
    std::vector<RelatedLine> relatedLines(const Find& find) const;
    QWidget* findFrame();
    bool showFind(const Find& find);
    QWidget* body(const Find& find);
    QWidget* related(const Find& find);
    QWidget* actions(const Find& find);
    QWidget* belongsTo(const Find& find);
    void openPicker(QWidget* anchor);
    void askDelete();
    void deleteNow();

    WibbeltStore& m_store;
    QUuid m_id;
    AgentStarter m_startAgent;
    bool m_confirmingDelete = false;
    QPointer<QWidget> m_picker;
    // The callout's frame, or the page saying it is deleted, and the parts of the frame.
    PartSlot* m_frame;
    QPointer<DetailPage> m_page;
    std::vector<QPointer<PartSlot>> m_parts;
    // The callout as last shown, and a number that moves on whenever it differs.
    std::optional<Find> m_shown;
    quint64 m_revision = 0;
};

} // namespace tavrin
