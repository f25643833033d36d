#pragma once

// The N3 section of the settings: connect the keypad, choose the tile of each of its six
// display keys, hide names on chosen keys and pick the right round button's quick action.
// Every change is saved at once and the keys are drawn anew; the pane shows the bridge's
// status, the last keypad input and a preview of the six labels.

#include "Tavrin/Display/Keypad/N3Preferences.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;
class QVBoxLayout;

namespace tavrin {

class KitLabel;
class N3Service;

class N3SettingsPane final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(N3SettingsPane)

public:
    explicit N3SettingsPane(N3Service& service, QWidget* parent = nullptr);

private:
    void addKeyRows(QVBoxLayout& pane);
    void addPreview(QVBoxLayout& pane);
    void setEnabled(bool on);
    void reconnect();
    void setTile(int key, int index);
    void setDiscreet(int key, bool on);
    void setQuick(int index);
    void saveAndRender();
    void showService();

    N3Service& m_service;
    // The working copy, loaded once: the pane is the only writer of the preferences.
    N3Preferences m_prefs;
    QCheckBox* m_connect;
    KitLabel* m_state;
    QPushButton* m_reconnect;
    KitLabel* m_lastPush;
    KitLabel* m_lastInput;
    QComboBox* m_quick;
    std::array<KitLabel*, 6> m_previewTitles{};
    std::array<KitLabel*, 6> m_previewValues{};
};

} // namespace tavrin
