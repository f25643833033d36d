#include "common/Sha256.h"

#include <QStringEncoder>

#include <openssl/evp.h>

#include <new>

namespace tavrin {

namespace {

// The implementation, fetched once for the program: a context started with EVP_sha256() looks it
// up anew among the providers, which costs more than hashing a small file.
const EVP_MD* implementation()
{
    static EVP_MD* const fetched = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return fetched;
}

} // namespace

Sha256::Sha256() : context(EVP_MD_CTX_new())
{
    if (context == nullptr)
        throw std::bad_alloc();
    // Fails only when memory is short or libcrypto offers no SHA-256, and then no digest is possible.
    const EVP_MD* md = implementation();
    if (md == nullptr || EVP_DigestInit_ex2(context, md, nullptr) != 1) {
        EVP_MD_CTX_free(context);
        throw std::bad_alloc();
    }
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(context);
}

void Sha256::start()
{
    // The implementation fetched for the first digest serves again, without a new lookup.
    if (EVP_DigestInit_ex2(context, nullptr, nullptr) != 1)
        throw std::bad_alloc();
}

void Sha256::addData(QByteArrayView bytes)
{
    if (!bytes.isEmpty())
        EVP_DigestUpdate(context, bytes.data(), size_t(bytes.size()));
}

void Sha256::addUtf8(QStringView text)
{
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    utf8.resize(size_t(encoder.requiredSpace(text.size())));
    const char* end = encoder.appendToBuffer(utf8.data(), text);
    // The encoder writes U+FFFD for an unpaired surrogate where `toUtf8` writes '?': such a text
    // takes the slow way, so that a text hashes alike whichever way its bytes came.
    if (encoder.hasError()) {
        addData(text.toUtf8());
        return;
    }
    addData(QByteArrayView(utf8.data(), end - utf8.data()));
}

void Sha256::finish(unsigned char (&digest)[32])
{
    unsigned int length = 0;
    EVP_DigestFinal_ex(context, digest, &length);
    start();
}

QByteArray Sha256::result()
{
    unsigned char digest[32];
    finish(digest);
    return QByteArray(reinterpret_cast<const char*>(digest), sizeof digest);
}

QString Sha256::hexResult()
{
    // Written straight into the text: a plan makes one for every row.
    unsigned char digest[32];
    finish(digest);
    QString hex(2 * qsizetype(sizeof digest), Qt::Uninitialized);
    QChar* out = hex.data();
    for (const unsigned char byte : digest) {
        *out++ = QLatin1Char("0123456789abcdef"[byte >> 4]);
        *out++ = QLatin1Char("0123456789abcdef"[byte & 0xF]);
    }
    return hex;
}

QByteArray Sha256::hash(QByteArrayView bytes)
{
    Sha256 sha;
    sha.addData(bytes);
    return sha.result();
}

QString Sha256::hex(QByteArrayView bytes)
{
    Sha256 sha;
    sha.addData(bytes);
    return sha.hexResult();
}

} // namespace tavrin
