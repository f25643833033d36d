#pragma once

// A desktop for tests: records what was asked to open, one line each ("address URL", "link
// URL", "folder PATH", "file PATH", "terminal PATH", "editor PATH", "agent TOOL PATH: TASK",
// "run PROGRAM"), and answers as the desktop would for what may go.
// Installed with WibbeltStore::setDesktop. Given a list of the test's own, it records there,
// in call order with the test's other hooks.

#include "Tavrin/Platform/DesktopOpener.h"

#include <QStringList>

namespace tavrin::test {

class FakeDesktopOpener final : public DesktopOpener {
public:
    explicit FakeDesktopOpener(QStringList* into = nullptr) : m_into(into ? into : &m_asked) {}

    const QStringList& asked() const { return *m_into; }
    // A desktop without a file manager, browser, terminal or editor: what is asked is recorded
    // and told where to look, as the real opener tells it when nothing takes it.
    void takeNothing() { m_takes = false; }

    bool openAddress(const QUrl& address) override;
    bool openLink(const QUrl& link) override;
    void openFolder(const QString& folder) override;
    void showFile(const QString& path) override;
    // "file PATH" with the path's bytes percent-encoded but for "/" and the unreserved characters.
    void showFileBytes(const QByteArray& path) override;
    void openTerminal(const QString& folder) override;
    void openEditor(const QString& folder) override;
    bool startAgent(const QString& folder, const QString& task, const QString& tool) override;
    bool runInTerminal(const QString& program) override;

private:
    QStringList m_asked;
    QStringList* m_into;
    bool m_takes = true;
};

} // namespace tavrin::test
