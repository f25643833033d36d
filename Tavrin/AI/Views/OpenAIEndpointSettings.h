#pragma once

// The settings of the OpenAI-compatible endpoint: address and model (kept in the
// configuration), an optional API key (kept in the keychain) and a connection test that lists
// the models the endpoint offers. The pane holds view state only.

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace tavrin {

class EndpointSettingsHost;
struct WibbeltConfig;

class OpenAIEndpointSettings final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpenAIEndpointSettings)
public:
    explicit OpenAIEndpointSettings(EndpointSettingsHost& host, QWidget* parent = nullptr);
    // A key still waiting for its pause in typing is stored all the same.
    ~OpenAIEndpointSettings() override;

    // View state, for the ones who look.
    const QString& key() const { return m_key; }
    bool loaded() const { return m_loaded; }
    const std::optional<QString>& test() const { return m_test; }
    bool testing() const { return m_testing; }
    const QStringList& offered() const { return m_offered; }

    // The connection test, as the button starts it; ends when the result line is set.
    QCoro::Task<> runTest();
    // Picking a model from the "Pick" menu.
    void pick(const QString& model);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* row(const QString& label, QWidget* content, QWidget* extra = nullptr);
    QCoro::Task<> loadKey();
    // Sets a field of the store's configuration and saves it.
    void updateConfig(const std::function<void(WibbeltConfig&)>& edit);
    void commit();
    void refresh();
    void applyFonts();

    EndpointSettingsHost& m_host;
    QString m_key;
    bool m_loaded = false;
    bool m_loading = false;
    std::optional<QString> m_test;
    bool m_testing = false;
    QStringList m_offered;

    QLineEdit* m_address;
    QLineEdit* m_model;
    QToolButton* m_pick;
    QLineEdit* m_keyField;
    QPushButton* m_testButton;
    QLabel* m_result;
    QLabel* m_note;
    QList<QLabel*> m_rowLabels;
    QTimer* m_keyWriteDelay;
};

} // namespace tavrin
