#pragma once

// "Open at Login" and the line under it that says what the desktop makes of the choice. The
// switch shows the autostart entry as it is on disk, read again whenever the pane is shown.

#include <QWidget>

#include <optional>

class QCheckBox;
class QPushButton;

namespace tavrin {

class KitLabel;
class WibbeltStore;

class LoginItemToggle final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginItemToggle)

public:
    // "Show Entry" shows the entry in the file manager through the store's desktop opener.
    explicit LoginItemToggle(WibbeltStore& store, QWidget* parent = nullptr);

    // Reads the entry again (also each time the toggle is shown).
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void switched(bool on);

    WibbeltStore& m_store;
    QCheckBox* m_switch;
    KitLabel* m_line;
    QPushButton* m_showEntry;
    // The last change's failure; the next change that works clears it.
    std::optional<QString> m_error;
};

} // namespace tavrin
