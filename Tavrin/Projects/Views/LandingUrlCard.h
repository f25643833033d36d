#pragma once

// The card in which the user records a project's landing page, opens it in the browser and
// sees whether it answers. The address is written through the lifecycle slice; the card says
// so only once the record holds it, and an address the record did not take stays in the field,
// marked as not saved. Each time the card comes on screen it shows the stored address again
// and checks it, once in ten minutes for an address (a Save checks at once). The project report's launch tab holds it;
// setProject() hands it the project's row as the store last read it.

#include "Tavrin/Store/FolderCache.h"
#include "common/StatusEntry.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace tavrin {

class KitLabel;
class WibbeltStore;

class LandingUrlCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LandingUrlCard)

public:
    // The status of an address (LandingCheck::checkOffThread with the system's curl).
    using Checker = std::function<QCoro::Task<StatusEntry>(QString address)>;

    LandingUrlCard(WibbeltStore& store, FolderCache project, QWidget* parent = nullptr);

    void setProject(FolderCache project);
    void setChecker(Checker checker) { m_checker = std::move(checker); }

    // Stores the field's text and, once stored and not empty, checks it.
    QCoro::Task<> save();
    // Checks the address; the status shows once the check has ended.
    QCoro::Task<> check(QString address);

    QLineEdit* field() const { return m_field; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* openButton() const { return m_openButton; }
    // The status as the card shows it, with its mark; absent while no check has ended (or one runs).
    std::optional<QString> status() const;
    KitLabel* statusLabel() const { return m_statusLabel; }
    bool unsaved() const { return m_unsaved; }
    // The record's address; empty without one.
    QString storedAddress() const;

Q_SIGNALS:
    // A save or a check has ended.
    void settled();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setStatus(std::optional<StatusEntry> entry);
    void setUnsaved(bool unsaved);
    void updateOpenButton();
    std::optional<FolderCache> currentRow() const;
    // The check as the card comes on screen: the answer of one asked a little before is shown
    // again, and the address is not asked anew.
    QCoro::Task<> checkShown(QString address);

    WibbeltStore& m_store;
    FolderCache m_project;
    Checker m_checker;
    QLineEdit* m_field = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_openButton = nullptr;
    KitLabel* m_statusLabel = nullptr;
    std::optional<StatusEntry> m_status;
    bool m_unsaved = false;
};

} // namespace tavrin
