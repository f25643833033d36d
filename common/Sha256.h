#pragma once

// SHA-256 through OpenSSL's libcrypto, which uses the processor's SHA instructions where it has
// them (several times the speed of a portable implementation). One context serves many
// digests: each result starts the next digest afresh.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <vector>

struct evp_md_ctx_st;

namespace tavrin {

class Sha256 final {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void addData(QByteArrayView bytes);
    // The UTF-8 of `text` alone, byte for byte as `QString::toUtf8` writes it (an unpaired
    // surrogate becomes '?', never joined with the next text), converted into a buffer kept for
    // reuse.
    void addUtf8(QStringView text);
    // The 32 bytes of the digest of everything added since the last result.
    QByteArray result();
    // The same as 64 lower-case hexadecimal digits.
    QString hexResult();

    static QByteArray hash(QByteArrayView bytes);
    static QString hex(QByteArrayView bytes);

private:
    void start();
    void finish(unsigned char (&digest)[32]);

    evp_md_ctx_st* context;
    std::vector<char> utf8;
};

} // namespace tavrin
