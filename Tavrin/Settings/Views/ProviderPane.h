#pragma once

// The AI provider section: which back end the whole app drives, whether a request may switch
// subscriptions at a usage limit, the models, the endpoint block of an OpenAI-compatible
// server, the status line and what leaves the machine. Every control writes the configuration
// at once; a new back end choice also sets the provider up again.

#include "Tavrin/Settings/StoreEndpointHost.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QVBoxLayout;

namespace tavrin {

class Panel;
class KitLabel;
class OpenAIEndpointSettings;
class SymbolIcon;
class WibbeltStore;

class ProviderPane final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProviderPane)

public:
    explicit ProviderPane(WibbeltStore& store, QWidget* parent = nullptr);

    // The endpoint block while the endpoint is the chosen back end, else null.
    OpenAIEndpointSettings* endpointBlock() const { return m_endpoint; }

private:
    void addChoices(QVBoxLayout& pane);
    void addWhatLeaves(QVBoxLayout& pane);
    void providerChosen(int index);
    void refresh();
    void refreshStatus();
    // Builds the endpoint block afresh when it comes into view, drops it when it leaves.
    void showEndpoint(bool shown);

    WibbeltStore& m_store;
    StoreEndpointHost m_host;
    QComboBox* m_provider;
    QWidget* m_fallbackGroup;
    QCheckBox* m_fallback;
    QVBoxLayout* m_endpointSlot;
    OpenAIEndpointSettings* m_endpoint = nullptr;
    QWidget* m_jcodeRow;
    QLineEdit* m_jcodeModel;
    QWidget* m_claudeModels;
    QComboBox* m_triageModel;
    QComboBox* m_analysisModel;
    Panel* m_agentBox;
    SymbolIcon* m_statusIcon;
    KitLabel* m_statusText;
    KitLabel* m_endpointLine;
};

} // namespace tavrin
