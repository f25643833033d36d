#pragma once

// The PARA part of the callouts' slice: the PARA book (areas, nicknames, vocabulary, the
// questions put off), loaded from its file when the slice is made and saved whole after every
// change, its areas, and the rows of the PARA projects page. Owned by the slice (CalloutStore),
// which signals paraChanged() for every change of the book.

#include "Tavrin/ReadModel/ParaReading.h"
#include "Tavrin/Records/ParaBook.h"
#include "common/Result.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class CalloutStore;

class CalloutPara final : public ParaReading {
public:
    explicit CalloutPara(CalloutStore& callouts);
    CalloutPara(const CalloutPara&) = delete;
    CalloutPara& operator=(const CalloutPara&) = delete;

    const ParaBook& book() const override { return m_book; }
    // The overview over the steering rows; `weiter` is the main window's list of projects to continue.
    // Read at the steering rows' clock, as the other PARA lists are.
    ParaProjects paraProjectRows(const std::vector<SteeringItem>& steering,
                                 std::vector<SteeringItem> weiter) const override;
    // The same over the steering rows of the read model and their Continue list.
    ParaProjects paraProjectRows() const;
    qsizetype paraProjectRowCount() const override;
    qsizetype areaCount() const override { return qsizetype(m_book.areas.size()); }

    // The book's file; loaded from `path` (a damaged file is reported and kept until a copy of
    // it is).
    const QString& paraPath() const { return m_path; }
    void loadPara(const QString& path);
    // Changes the book and saves it at once (unless `save` is off: then savePara() follows).
    void changePara(const std::function<void(ParaBook&)>& edit, bool save = true);
    // Edits a copy; the book takes it and is saved only when `edit` says it changed something.
    bool changeParaIf(const std::function<bool(ParaBook&)>& edit);
    // A failure, reported on the status line and in the log, when the file could not be written.
    Result<void> savePara();
    // Why the last save failed; absent once one succeeds (the changes since are in memory only).
    const std::optional<QString>& saveProblem() const { return m_saveProblem; }
    // Moves on with every change of the book (the routing rebuilds its router on it).
    qint64 generation() const { return m_generation; }

    // Areas: a new one (its id; none for an empty or taken name), a new name, a project moved
    // into an area (`on`) or out of all; each saved at once.
    std::optional<QUuid> addArea(const QString& name);
    void renameArea(const QUuid& id, const QString& name);
    void setProject(const QString& projectPath, const QUuid& id, bool on);
    // Removes the area from the book (its projects then belong to no area) and takes it off
    // its callouts, which keep their project; ends when every callout is written.
    QCoro::Task<> deleteArea(QUuid id);

private:
    // A failed save as the user is told it (the status line, saveProblem, the log); `written` as given.
    Result<void> reportNotSaved(Result<void> written);

    CalloutStore& m_callouts;
    ParaBook m_book;
    // The PARA file could not be read and no copy of it was kept: it is not replaced until one is.
    bool m_guarded = false;
    std::optional<QString> m_saveProblem;
    QString m_path;
    qint64 m_generation = 0;
};

} // namespace tavrin
