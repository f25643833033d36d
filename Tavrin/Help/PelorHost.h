#pragma once

// Joins the help kit to the application: the one help library of the embedded register, the one
// discovery progress, the tab and question the help page opens with, the discoveries made by
// moving through the main window, the way to a feature's place, and the one situational hint
// that fits the application's state now.

#include "PelorKit/PelorHelpTab.h"
#include "PelorKit/PelorLibrary.h"
#include "PelorKit/PelorProgress.h"
#include "Tavrin/Help/HelpSituation.h"
#include "Tavrin/Store/MainList.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class WibbeltStore;

class PelorHost final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PelorHost)

public:
    using Feature = PelorRegister::Feature;

    struct Hint {
        Feature feature;
        QString text; // placeholders filled
        QString action; // the button's title

        bool operator==(const Hint&) const = default;
    };

    // How the host reaches the main window: its views install it (MainWindow::show).
    struct Places {
        // With a list: that list and selection; without one: the window raised as it stands.
        std::function<void(std::optional<MainList> list, std::optional<QString> select)> show;
        // Whether a settings section of that raw text is registered.
        std::function<bool(const QString& section)> isSection;
    };

    // The application's host: the standard defaults and the embedded register.
    static PelorHost& shared();

    // Without a readable register the host keeps no library and logs why; the progress works.
    PelorHost(Defaults defaults, const QByteArray& registerText, const std::vector<QByteArray>& releaseTexts,
              QObject* parent = nullptr);

    const std::optional<PelorLibrary>& library() const { return m_library; }
    PelorProgress& progress() { return m_progress; }
    const PelorProgress& progress() const { return m_progress; }

    PelorHelpTab startTab() const { return m_startTab; }
    const QString& startQuery() const { return m_startQuery; }
    void setStartTab(PelorHelpTab tab);
    void setStartQuery(const QString& query);

    void setPlaces(Places places) { m_places = std::move(places); }
    // Discovers the features of every place the store's navigation reaches from now on: those
    // of a list when the list changes, those of the place when the selection changes.
    void follow(WibbeltStore& store);
    // Fills the tray panel's tip part of the store's read model with the current hint.
    void tellPanel(WibbeltStore& store);

    // Marks the features registered for the place discovered.
    void visited(MainList list, const std::optional<QString>& selection);
    // Marks the feature discovered and opens its place.
    void navigate(const Feature& feature, WibbeltStore& store);
    // The first feature of the register whose hint's situation holds and that the user has
    // neither discovered nor dismissed.
    std::optional<Hint> currentHint(const WibbeltStore& store) const;
    std::optional<Hint> currentHint(const HelpSituation::Inputs& inputs) const;

    // A tool page's place is its selection alone; any other the list and the selection.
    static QMap<QString, QString> place(MainList list, const std::optional<QString>& selection);

Q_SIGNALS:
    // The start tab or question changed: the help page opens the view anew.
    void startChanged();

private:
    std::optional<PelorLibrary> m_library;
    PelorProgress m_progress;
    PelorHelpTab m_startTab = PelorHelpTab::kompass;
    QString m_startQuery;
    Places m_places;
    std::optional<MainList> m_followedList;
    std::optional<QString> m_followedSelection;
};

} // namespace tavrin
