#pragma once

#include <QMap>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

/// A web server on the loopback interface, with a certificate for "localhost" made on the spot.
class HttpsServer : public QTcpServer {
public:
    HttpsServer() {
        MakeCertificate();
        listen(QHostAddress::LocalHost);
    }
    ~HttpsServer() override { QSslConfiguration::setDefaultConfiguration(m_usualTrust); }

    /// Makes this process accept the certificate, or refuse it again.
    void SetTrusted(bool trusted) {
        QSslConfiguration configuration = m_usualTrust;
        configuration.setCaCertificates(trusted ? QList{m_certificate} : QList<QSslCertificate>());
        QSslConfiguration::setDefaultConfiguration(configuration);
    }

    QByteArray Url(const QByteArray& path, const QByteArray& scheme = "https") const {
        return scheme + "://localhost:" + QByteArray::number(serverPort()) + path;
    }

    /// Announces `missingBytes` more than it sends, and leaves the client waiting for them.
    void Serve(const QByteArray& path, const QByteArray& body, int missingBytes = 0) {
        m_responses[path] =
            "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size() + missingBytes) + "\r\n\r\n" + body;
    }
    void Redirect(const QByteArray& path, const QByteArray& url) {
        m_responses[path] = "HTTP/1.1 302 Found\r\nContent-Length: 0\r\nLocation: " + url + "\r\n\r\n";
    }
    void Remove(const QByteArray& path) { m_responses.remove(path); }

    /// Paths with their queries.
    QByteArrayList requests;

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            if (!socket->peek(socket->bytesAvailable()).endsWith("\r\n\r\n"))
                return;
            requests << socket->readAll().split(' ').value(1);
            socket->write(m_responses.value(requests.last().split('?').first(),
                                            "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
        });
        socket->startServerEncryption();
    }

private:
    static QByteArray Written(const auto& write) {
        const std::unique_ptr<BIO, decltype(&BIO_free)> memory(BIO_new(BIO_s_mem()), BIO_free);
        write(memory.get());
        char* bytes = nullptr;
        const long size = BIO_get_mem_data(memory.get(), &bytes);
        return {bytes, static_cast<int>(size)};
    }

    void MakeCertificate() {
        constexpr long DaySeconds = 24 * 3600;
        const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
        const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
        X509_NAME* name = X509_get_subject_name(certificate.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const uchar*>("localhost"), -1, -1, 0);
        X509_set_issuer_name(certificate.get(), name);
        X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -DaySeconds);
        X509_gmtime_adj(X509_getm_notAfter(certificate.get()), DaySeconds);
        X509_set_pubkey(certificate.get(), key.get());
        X509_sign(certificate.get(), key.get(), EVP_sha256());

        m_certificate = QSslCertificate(Written([&](BIO* out) { PEM_write_bio_X509(out, certificate.get()); }));
        const auto writeKey = [&](BIO* out) { PEM_write_bio_PrivateKey(out, key.get(), {}, {}, 0, {}, {}); };
        m_key = QSslKey(Written(writeKey), QSsl::Ec);
    }

    const QSslConfiguration m_usualTrust = QSslConfiguration::defaultConfiguration();
    QSslCertificate m_certificate;
    QSslKey m_key;
    QMap<QByteArray, QByteArray> m_responses;
};
