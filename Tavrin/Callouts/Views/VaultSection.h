#pragma once

// The vault block of one project: a button that opens the project's note in Obsidian, and the
// notes that link to it, each opening on a click. Shows nothing while the vault has no note of
// the project. Follows the vault's index in place.

#include <QWidget>

class QVBoxLayout;

namespace tavrin {

class DesktopOpener;
class HoverButton;
class KitLabel;
class LinkButton;
class VaultSync;

class VaultSection final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VaultSection)
public:
    // `titled`: with its own heading "In the Vault" (a fold above it shows the title otherwise).
    // The notes app's link of a note goes to `desktop`.
    VaultSection(VaultSync& vault, QString projectPath, bool titled, DesktopOpener& desktop, QWidget* parent = nullptr);

    // The backlink rows shown, for tests.
    QList<HoverButton*> rows() const;
    KitLabel& countLine() const { return *m_count; }
    KitLabel& moreLine() const { return *m_more; }
    LinkButton& openButton() const { return *m_openNote; }

private:
    void update();
    HoverButton* makeRow();
    void open(const QString& relPath);

    VaultSync& m_vault;
    QString m_path;
    DesktopOpener& m_desktop;
    LinkButton* m_openNote;
    KitLabel* m_count;
    QVBoxLayout* m_rowList;
    QList<HoverButton*> m_rows;
    KitLabel* m_more;
    QString m_noteRelPath;
};

} // namespace tavrin
