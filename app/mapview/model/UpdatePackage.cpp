#include "app/mapview/model/UpdatePackage.h"

#include <QRegularExpression>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

QString ElementText(const QString& text, const QString& name) {
    const QRegularExpression element(QStringLiteral("<%1>(.*?)</%1>").arg(name),
                                     QRegularExpression::DotMatchesEverythingOption);
    return element.match(text).captured(1).trimmed();
}

const unsigned char* Bytes(const QByteArray& array) {
    return reinterpret_cast<const unsigned char*>(array.constData());
}

} // namespace

UpdateReply ParseUpdateReply(const QString& text) {
    UpdateReply reply{UpdateReply::Verdict::Invalid, ElementText(text, "Version"), ElementText(text, "Location")};
    const QString need = ElementText(text, "NeedToBeUpdated").toLower();
    if (need == "no")
        reply.verdict = UpdateReply::Verdict::UpToDate;
    else if (need == "yes" && !reply.version.isEmpty() && !reply.location.isEmpty())
        reply.verdict = UpdateReply::Verdict::Available;
    return reply;
}

int UpdateDayNumber(QDate date) {
    return (date.year() - 1900) * 365 + date.dayOfYear() - 1;
}

bool IsSignedBy(const QByteArray& package, const QByteArray& signature, const QByteArray& publicKeyPem) {
    const std::unique_ptr<BIO, decltype(&BIO_free)> text(BIO_new_mem_buf(publicKeyPem.constData(), publicKeyPem.size()),
                                                         BIO_free);
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        text ? PEM_read_bio_PUBKEY(text.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);

    bool verified = false;
    if (key && context) {
        const EVP_MD* digest = EVP_PKEY_is_a(key.get(), "ED25519") ? nullptr : EVP_sha256();
        verified =
            EVP_DigestVerifyInit(context.get(), nullptr, digest, nullptr, key.get()) == 1 &&
            EVP_DigestVerify(context.get(), Bytes(signature), signature.size(), Bytes(package), package.size()) == 1;
    }
    // Qt's TLS code shares this thread's error queue.
    ERR_clear_error();
    return verified;
}
