#include "DavServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QUuid>

#include <unistd.h>

namespace tavrin::test {

namespace {

const QString apache = QStringLiteral("/usr/sbin/apache2");
// apache2 says nothing when it is ready: the script announces it once the port answers with this
// server's own mark, and has apache2 killed when the script goes. Another server may hold the
// port when apache2 could not take it (one of a test running beside this one): its answers lack
// the mark, and the script ends with apache2.
const QString announce = QStringLiteral(R"(ours() {
  exec 3<>"/dev/tcp/127.0.0.1/$1" || return 1
  printf 'HEAD / HTTP/1.0\r\n\r\n' >&3
  while IFS= read -r -t 2 line <&3; do
    [ "$line" = "X-Test-Server: $2"$'\r' ] && return 0
  done
  return 1
}
setpriv --pdeathsig KILL "$1" -X -f "$2" &
until (ours "$3" "$4") 2>/dev/null; do
  kill -0 $! 2>/dev/null || exit 1
  sleep 0.02
done
echo ready
wait)");
const QString modules = QStringLiteral("/usr/lib/apache2/modules/");

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QByteArray configuration(const QString& root, quint16 port, bool withUsers, const QString& mark)
{
    QString text = QStringLiteral(R"(ServerRoot "%1"
ServerName 127.0.0.1
Listen 127.0.0.1:%2
PidFile "%1/httpd.pid"
LoadModule mpm_prefork_module %3mod_mpm_prefork.so
LoadModule authz_core_module %3mod_authz_core.so
LoadModule dav_module %3mod_dav.so
LoadModule dav_fs_module %3mod_dav_fs.so
ErrorLog "%1/error.log"
# One process serves one connection at a time: no connection may wait for another's keep-alive.
KeepAlive Off
DavLockDB "%1/lock/DavLock"
FileETag Digest
DocumentRoot "%1/data"
LoadModule auth_basic_module %3mod_auth_basic.so
LoadModule authn_core_module %3mod_authn_core.so
LoadModule authn_file_module %3mod_authn_file.so
LoadModule authz_user_module %3mod_authz_user.so
LoadModule headers_module %3mod_headers.so
Header always set X-Test-Server "%5"
<Directory "%1/data">
  Dav On
  %4
</Directory>
)")
                       .arg(root)
                       .arg(port)
                       .arg(modules)
                       .arg(withUsers
                                ? QStringLiteral("AuthType Basic\n  AuthName records\n  AuthUserFile \"%1/users\"\n"
                                                 "  Require valid-user")
                                      .arg(root)
                                : QStringLiteral("Require all granted"))
                       .arg(mark);
    // apache2 never serves as root: it takes Debian's web-server user, which may write the folders.
    if (::geteuid() == 0)
        text += QStringLiteral("User www-data\nGroup www-data\n");
    return text.toUtf8();
}

} // namespace

DavServer::DavServer(const QString& user, const QString& password, quint16 port)
{
    const QString root = m_dir.path();
    if (!user.isEmpty()) {
        // apache2 reads "{SHA}" and the Base64 of the password's SHA-1.
        QFile users(root + QStringLiteral("/users"));
        if (!users.open(QIODevice::WriteOnly)) {
            m_error = QStringLiteral("the users file could not be written");
            return;
        }
        users.write(user.toUtf8() + ":{SHA}"
                    + QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1).toBase64() + "\n");
        users.close();
        users.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
    }
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::ExeOther;
    const auto writable = open | QFile::WriteGroup | QFile::WriteOther;
    if (!QDir(root).mkpath(QStringLiteral("data/zurufe")) || !QDir(root).mkpath(QStringLiteral("lock"))) {
        m_error = QStringLiteral("the server's folders could not be made");
        return;
    }
    QFile::setPermissions(root, open);
    for (const QString& folder : {QStringLiteral("/data"), QStringLiteral("/data/zurufe"), QStringLiteral("/lock")})
        QFile::setPermissions(root + folder, writable);
    // A port taken between the probe and the start makes apache2 end at once: try another. A port
    // the caller named is tried once.
    const QString mark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const int attempts = port != 0 ? 1 : 3;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        m_port = port != 0 ? port : freePort();
        QFile config(root + QStringLiteral("/httpd.conf"));
        if (!config.open(QIODevice::WriteOnly)
            || config.write(configuration(root, m_port, !user.isEmpty(), mark)) < 0) {
            m_error = QStringLiteral("the configuration could not be written");
            return;
        }
        config.close();
        m_server = std::make_unique<HelperServer>(QStringLiteral("bash"),
                                                  QStringList{QStringLiteral("-c"), announce,
                                                              QStringLiteral("dav-server"), apache, config.fileName(),
                                                              QString::number(m_port), mark},
                                                  10000);
        m_error = m_server->error();
        if (m_error.isEmpty())
            return;
    }
}

QUrl DavServer::root() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_port));
}

QUrl DavServer::collection() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/zurufe/").arg(m_port));
}

QString DavServer::collectionFolder() const
{
    return m_dir.path() + QStringLiteral("/data/zurufe");
}

} // namespace tavrin::test
