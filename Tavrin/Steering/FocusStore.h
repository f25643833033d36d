#pragma once

// The store's side of In Progress and Focus: the Focus list (a user preference, read at
// start-up and written back on every change) and the two operations that set and clear the
// marks. Refusals and results are reported on the status line. GUI thread only; the In
// Progress stamp is written into the project's record on the I/O pool.

#include "Tavrin/ReadModel/FocusReading.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QUuid>

namespace tavrin {

class WibbeltStore;

class FocusStore final : public QObject, public FocusReading {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusStore)

public:
    // The user defaults key of the Focus list.
    static const QString& defaultsKey();

    // Registers the start-up step "loadFocus" (before "refreshCache").
    explicit FocusStore(WibbeltStore& store);
    ~FocusStore() override;

    // Project paths in Focus order; may name projects that no longer qualify.
    const QStringList& focusPaths() const override { return m_focusPaths; }
    // What the display, the keypad and the panel read of the Focus list (FocusReading).
    std::vector<SteeringItem> focusRows(const QDateTime& now) const override;
    std::vector<SteeringItem> inProgressRows(const QDateTime& now) const override;
    void watchFocus(QObject* context, std::function<void()> changed) const override;
    // Reads the Focus list from the defaults: anything but an array of strings is no list.
    void loadFocus();

    // Puts an In-Progress project into Focus (at most three) or takes it out.
    void setFocus(const QUuid& project, bool on);
    // Marks a project on Continue In Progress (keeping an earlier stamp) or clears the mark;
    // either way the project leaves Focus. The record is written in the background; the
    // returned task ends once it is written and read back.
    QCoro::Task<> setInProgress(const QUuid& project, bool on);

Q_SIGNALS:
    // focusPaths() changed.
    void focusChanged();

private:
    void storeFocus(QStringList paths);

    WibbeltStore& m_store;
    QStringList m_focusPaths;
};

} // namespace tavrin
