#pragma once

// What the phone learns of this computer, as one JSON text published with the project list:
// the callouts the PARA way (Inbox, projects, areas, resources, archive), the open cards and the
// follow-up questions, the orders that can still be undone, the computer, the project
// vocabulary and the projects' facts. gather() copies what the text needs from the store on the
// GUI thread; json() makes the text from that copy alone, so it runs on a worker. The same
// content always gives the same text: keys are sorted at every level.

#include "Tavrin/Phone/RemoteOrderCard.h"
#include "Tavrin/ReadModel/ProjectFacts.h"
#include "Tavrin/ReadModel/Rueckfrage.h"
#include "Tavrin/Records/ParaBook.h"
#include "Tavrin/Store/FolderCache.h"
#include "portfolio-library/Callouts/Find.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavrin {

class CalloutRequests;
class WibbeltStore;

struct PhoneSnapshot {
    struct Project {
        QString name;
        QString path;
        std::vector<Find> zurufe;
    };
    struct Area {
        QString name;
        QStringList projects;
        std::vector<Find> zurufe;
    };

    // A text at or above this many bytes is made again with fewer project facts.
    static constexpr qsizetype sizeLimit = 600000;

    std::vector<Find> eingang;
    std::vector<Find> ressourcen;
    std::vector<Find> archiv;
    std::vector<Project> projekte;
    std::vector<Area> bereiche;
    std::vector<RemoteOrderCard> openCards;
    std::vector<Rueckfrage> questions;
    std::vector<RemoteOrderCard> undo;
    QString macId;
    QString macName;
    QStringList vocab;
    // For the facts: the known projects, their open goals and the README excerpts read so far.
    std::vector<FolderCache> folders;
    QHash<QString, ProjectFacts::OpenGoal> goals;
    QHash<QString, QString> readmes;

    // The store as it is now; starts reading the READMEs of the listed projects that are due.
    static PhoneSnapshot gather(WibbeltStore& store, CalloutRequests& callouts, const QString& macId,
                                const QString& macName, const QDateTime& now);
    // The text; empty when it cannot be made.
    QByteArray json() const;

    // The aliases of the 80 most recently committed projects, each once, sorted.
    static QStringList vocabOf(const std::vector<FolderCache>& folders, const ParaBook& book);
};

} // namespace tavrin
