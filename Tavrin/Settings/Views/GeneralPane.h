#pragma once

// The General section: the open-app shortcut, Tavrin on or off, opening at login, the scan
// interval, how many projects may be active, the working style the prompts carry, the chat
// assistant's name, the lines that connect the coding agents, the text size, the last scan with
// "Scan Now", beta testing, and the version. Every edit writes the configuration and saves at
// once; the text size goes to its own defaults key.

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace tavrin {

class KitLabel;
class LoginItemToggle;
class WibbeltStore;

class GeneralPane final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GeneralPane)

public:
    // The widgets the features place in the beta-testing group; none: the group says that
    // beta testing is not there.
    using Sections = std::function<std::vector<QWidget*>()>;
    explicit GeneralPane(WibbeltStore& store, Sections betaSections = {}, QWidget* parent = nullptr);

private:
    void buildHotKey(QVBoxLayout& pane);
    void buildFirstGroup(QVBoxLayout& pane);
    void buildWorkingStyle(QVBoxLayout& pane);
    void buildAssistant(QVBoxLayout& pane);
    void buildAppearance(QVBoxLayout& pane);
    void buildLastScan(QVBoxLayout& pane);
    void buildBetaTesting(QVBoxLayout& pane);
    void buildAbout(QVBoxLayout& pane);
    void refresh();
    void refreshScan();

    WibbeltStore& m_store;
    Sections m_betaSections;
    QCheckBox* m_enabled;
    QComboBox* m_interval;
    LoginItemToggle* m_loginItem;
    QSpinBox* m_maxActive;
    QPlainTextEdit* m_workingStyle;
    QPushButton* m_resetStyle;
    QLineEdit* m_assistant;
    QLineEdit* m_userName;
    QPushButton* m_resetAssistant;
    QComboBox* m_textSize;
    KitLabel* m_lastScan;
    QPushButton* m_scanNow;
};

} // namespace tavrin
