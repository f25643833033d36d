#pragma once

// The display's settings pane: the webhook kept in the keychain, the push switch, the Focus with
// its automatic filling, the blocks with their order and "No names", calendar access, a live
// preview of what the next push sends and "Send Now". Every change is stored at once; the pane is
// the only writer of the display's preferences.

#include "Tavrin/Display/AgendaItem.h"
#include "Tavrin/Display/Trmnl/TrmnlPaneRules.h"
#include "Tavrin/Display/Trmnl/TrmnlPreferences.h"

#include <QWidget>

#include <optional>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavrin {

class KitLabel;
class TrmnlService;
class WibbeltStore;

class TrmnlSettingsPane final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrmnlSettingsPane)

public:
    TrmnlSettingsPane(WibbeltStore& store, TrmnlService& service, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildWebhookPart(QVBoxLayout& pane);
    void buildFocusPart(QVBoxLayout& pane);
    void buildBlocksPart(QVBoxLayout& pane);
    void buildPreviewPart(QVBoxLayout& pane);
    // Says in the status line when WHAT was not stored.
    bool saved(const QString& what, const Result<void>& written);
    void savePrefs();
    void saveWebhook();
    void removeWebhook();
    void askCalendar();
    void readAgenda();
    void checkWebhook();
    void showWebhook();
    void showFocus();
    void showBlocks();
    void showCalendar();
    void showPreview();
    void showSend();
    void refresh();

    WibbeltStore& m_store;
    TrmnlService& m_service;
    TrmnlPreferences m_prefs;
    bool m_hasWebhook = false;
    std::optional<QString> m_keyError;
    bool m_calendarAllowed = false;
    bool m_calendarAsked = false;
    std::optional<std::vector<AgendaItem>> m_agenda;
    QStringList m_agendaLeftOut; // what the last reading of the calendars left out, and why
    std::optional<TrmnlPaneRules::Preview> m_shownPreview;

    QCheckBox* m_enabled = nullptr;
    QLineEdit* m_webhook = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_remove = nullptr;
    KitLabel* m_keyMessage = nullptr;
    QCheckBox* m_automatic = nullptr;
    QVBoxLayout* m_focusRows = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_setFocus = nullptr;
    QGridLayout* m_blockRows = nullptr;
    KitLabel* m_calendarNote = nullptr;
    QPushButton* m_allowCalendar = nullptr;
    KitLabel* m_calendarRefused = nullptr;
    KitLabel* m_calendarLeftOut = nullptr;
    QVBoxLayout* m_previewRows = nullptr;
    QPushButton* m_sendNow = nullptr;
    KitLabel* m_sentAt = nullptr;
    KitLabel* m_pushMessage = nullptr;
};

} // namespace tavrin
