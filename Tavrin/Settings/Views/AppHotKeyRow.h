#pragma once

// The open-app shortcut in the General pane: a switch, the shortcut's button that records the
// next key combination (Escape cancels), "Reset" to Ctrl+Alt+K, and the reason a combination
// was refused. Every change is saved at once and grabbed again through AppHotKeyCenter.

#include "Tavrin/Config/AppHotKey.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QPushButton;

namespace tavrin {

class KitLabel;
class LinkButton;
class WibbeltStore;

class AppHotKeyRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppHotKeyRow)
public:
    explicit AppHotKeyRow(WibbeltStore& store, QWidget* parent = nullptr);
    ~AppHotKeyRow() override;

    // Key presses of the whole application go to the row until a usable one, Escape or stop().
    void start();
    void stop();
    bool isRecording() const { return m_recording; }
    // Saves `key`, then grabs it when the shortcut is on.
    void set(const AppHotKey& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void switchTo(bool on);
    void record(quint32 keysym, Qt::KeyboardModifiers modifiers);
    void applied(bool succeeded);
    void showProblem(const std::optional<QString>& problem);
    void refresh();

    WibbeltStore& m_store;
    QCheckBox* m_on;
    QWidget* m_keyLine;
    QPushButton* m_keys;
    LinkButton* m_reset;
    KitLabel* m_problem;
    bool m_recording = false;
};

} // namespace tavrin
