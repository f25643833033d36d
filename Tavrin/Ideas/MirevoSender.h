#pragma once

// One project on its way to the idea service: the editable draft, how far the AI's text and
// the cover picture are, the account, the idea the project is linked to and the last send.
// Lives on the GUI thread; everything that blocks (files, git, keychain, the service, Codex,
// picture work) runs on the I/O pool and only its result comes back here. close() stops what
// is under way: a result that arrives afterwards changes nothing.

#include "Tavrin/Ideas/MirevoAccount.h"
#include "Tavrin/Ideas/MirevoClient.h"
#include "Tavrin/Ideas/MirevoDraft.h"
#include "Tavrin/Ideas/MirevoFailure.h"
#include "Tavrin/Ideas/MirevoPeers.h"
#include "Tavrin/Ideas/MirevoSection.h"
#include "Tavrin/Ideas/MirevoSent.h"
#include "Tavrin/Ideas/MirevoStep.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>
#include <stop_token>

namespace tavrin {

class WibbeltStore;

class MirevoSender final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MirevoSender)

public:
    struct Project {
        QUuid id;
        QString name;
        QString path;
        bool isFork = false;
        std::optional<QString> landingUrl;
        std::optional<QString> ideaId;
    };

    MirevoSender(WibbeltStore& store, Project project, MirevoPeers peers, QObject* parent = nullptr);

    const QUuid& id() const { return m_id; }
    const Project& project() const { return m_project; }

    const MirevoDraft& draft() const { return m_draft; }
    void editDraft(const std::function<void(MirevoDraft&)>& edit);
    const QString& link() const { return m_link; }
    void setLink(const QString& link);
    MirevoDraft::Language language() const { return m_language; }
    void setLanguage(MirevoDraft::Language language);
    const QString& tagsText() const { return m_tagsText; }
    void setTagsText(const QString& text);
    MirevoSection section() const { return m_section; }
    void setSection(MirevoSection section);

    const MirevoStep& text() const { return m_text; }
    const MirevoStep& picture() const { return m_picture; }
    const std::optional<QByteArray>& pictureData() const { return m_pictureData; }
    const QImage& pictureImage() const { return m_pictureImage; }
    // Removed on the page: the draft goes without one.
    void removePicture();
    const MirevoAccount& account() const { return m_account; }
    const std::optional<QString>& linkedId() const { return m_linkedId; }
    const std::optional<QString>& foreignReason() const { return m_foreignReason; }
    bool sending() const { return m_sending; }
    const std::optional<QString>& sendError() const { return m_sendError; }
    const std::optional<MirevoSent>& sent() const { return m_sent; }

    // Why the draft cannot go yet; none when it can.
    std::optional<QString> waitingFor() const;

    // The origin check, the link, then the account check beside the first writing.
    void start();
    void write();
    void makePicture();
    // A picture file the user chose.
    void takePictureFile(const QString& path);
    void signIn();
    void signOut();
    void send();
    // Opens one of the service's pages (the verification address, the idea's edit page) when it
    // is a secure address; false when it is not or nothing opened.
    bool openServicePage(const QString& address);
    // Stops the work under way; the sender changes no more.
    void close();
    bool closed() const { return m_stop.stop_requested(); }

Q_SIGNALS:
    void changed();
    void closing();

private:
    QCoro::Task<> startNow();
    // Asks afresh whether the repository is the user's own; a foreign one sets the reason.
    QCoro::Task<bool> refusedAsForeign();
    QCoro::Task<> checkAccount();
    // The ask the linked idea already carries, taken into the draft where it has none.
    QCoro::Task<> takeOverLinkedAsk(QString token);
    QCoro::Task<> writeNow();
    QCoro::Task<> makePictureNow();
    QCoro::Task<> pictureFromFile(QString path);
    QCoro::Task<> signInNow();
    QCoro::Task<> signOutNow();
    QCoro::Task<> sendNow();
    QCoro::Task<> forgetToken();
    QCoro::Task<std::optional<QString>> rememberLink(std::optional<QString> id);
    void takeOverAsk(const QString& ideaText);
    void takeFailure(const MirevoFailure& failure);

    void setText(MirevoStep step);
    void setPicture(MirevoStep step);
    void setPictureData(std::optional<QByteArray> bytes);
    void setAccount(MirevoAccount account);
    void setSendError(std::optional<QString> error);
    void setLinkedId(std::optional<QString> id);

    WibbeltStore& m_store;
    const QUuid m_id = QUuid::createUuid();
    const Project m_project;
    MirevoPeers m_peers;
    MirevoClient m_client;
    std::stop_source m_stop;

    MirevoDraft m_draft;
    QString m_link;
    MirevoDraft::Language m_language;
    MirevoStep m_text = MirevoStep::working(QStringLiteral("Reading the project…"));
    MirevoStep m_picture = MirevoStep::working(QStringLiteral("Waiting for the text…"));
    std::optional<QByteArray> m_pictureData;
    QImage m_pictureImage;
    QString m_tagsText;
    MirevoAccount m_account;
    std::optional<QString> m_linkedId;
    std::optional<QString> m_foreignReason;
    bool m_sending = false;
    std::optional<QString> m_sendError;
    std::optional<MirevoSent> m_sent;
    MirevoSection m_section = MirevoSection::profile;
    std::optional<std::pair<QString, QString>> m_requestInMirevo;
};

} // namespace tavrin
