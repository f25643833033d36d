#pragma once

// The General section: Tavrin on or off, the scan interval, how many projects may be active,
// the working style the prompts carry, the chat assistant's name, the text size, the last scan
// with "Scan Now", and the version. Every edit writes the configuration and saves at once; the
// text size goes to its own defaults key.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace tavrin {

class KitLabel;
class WibbeltStore;

class GeneralPane final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GeneralPane)

public:
    explicit GeneralPane(WibbeltStore& store, QWidget* parent = nullptr);

private:
    void buildFirstGroup(QVBoxLayout& pane);
    void buildWorkingStyle(QVBoxLayout& pane);
    void buildAssistant(QVBoxLayout& pane);
    void buildAppearance(QVBoxLayout& pane);
    void buildLastScan(QVBoxLayout& pane);
    void buildAbout(QVBoxLayout& pane);
    void refresh();
    void refreshScan();

    WibbeltStore& m_store;
    QCheckBox* m_enabled;
    QComboBox* m_interval;
    QSpinBox* m_maxActive;
    QPlainTextEdit* m_workingStyle;
    QPushButton* m_resetStyle;
    QLineEdit* m_assistant;
    QPushButton* m_resetAssistant;
    QComboBox* m_textSize;
    KitLabel* m_lastScan;
    QPushButton* m_scanNow;
};

} // namespace tavrin
