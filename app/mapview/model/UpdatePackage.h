#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

/// What the update service answered.
struct UpdateReply {
    enum class Verdict { Invalid, UpToDate, Available };

    Verdict verdict = Verdict::Invalid;
    QString version;
    QString location; ///< The package's address; its signature is at this address plus ".sig".
};

UpdateReply ParseUpdateReply(const QString& text);

/// The day number kept in the "LastUpdate" setting: 365 for each year since 1900, plus the day of the year from 0.
int UpdateDayNumber(QDate date);

/// Whether `signature` is a detached signature of `package` by the owner of a public key in PEM form: Ed25519, or RSA
/// or ECDSA over SHA-256.
[[nodiscard]] bool IsSignedBy(const QByteArray& package, const QByteArray& signature, const QByteArray& publicKeyPem);
