#include "app/mapview/model/UpdatePackage.h"

#include <gtest/gtest.h>

namespace {

// Made with "openssl dgst -sha256 -sign" and keys that were then thrown away.
const QByteArray RsaKey = "-----BEGIN PUBLIC KEY-----\n"
                          "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAjYQLT3kihvL6aNtgiAo6\n"
                          "1kRQ2579jGwrfzmSdXdg91Sq6SYtEDsgHeagoqRYycKPEGh6VwsCrP91Iz8bxoiL\n"
                          "UdsMNHKm8J4ZY3sYpmAAzdorPApVne9g4SaBmjyTxpuSLZCErvpqrs4q2CioHBCL\n"
                          "OSU4Y+QUuuq9zM+VwKu8fVSfgsZz2hhytu4M64ZumADdEwYwpewrUKliummWw9tr\n"
                          "JSs2ulWURBEqdViU+s3IHh9Bq6HpHQEgULJmeEcyy0zLEjIreQZkfArgAPcQkzYI\n"
                          "tfynFR/SFuG2aP1MRQ8FmBKzgk+DXcOmujzX6BSG8nfzXNm/GpCtmffG7G4GU2W8\n"
                          "twIDAQAB\n"
                          "-----END PUBLIC KEY-----\n";
const QByteArray RsaSignature = QByteArray::fromBase64(
    "Ns7gSefOk93vafFYU7h5YV04MnKQpMcXYNmDLtn8Mvz1PcOPwHyUvf6WWtRlVhu0Gjl1SViN4ULUv+zmSo+jy6O/nznzwMVJ"
    "fA/3oZFTVW2x0hK+n+6kPT/1M7Op3Bel1DmnCIcpJ8YMNwBJlINzqrLzEgQYS5YwtscI9eoYCdmoFLKgQOqAaTYpg0fJhppW"
    "ioZzqotwqLMY6nQsKuqfA+8j/JBuhtJXU/6hKdAlpfXO9FZUeUxVQ4o6WyeHS/Ryn+bUdR+gYnXhY9vbkikMt8ysE2Bc4mA7"
    "/mItyemQ0bQq4Jsg1MLCQNRB/BW2UtOWzqXFpwBTmq39FmYTHE1atw==");
const QByteArray EcdsaKey = "-----BEGIN PUBLIC KEY-----\n"
                            "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEAj8o1RSNJJ5MdVBW4ZFConLbFBpU\n"
                            "HOEZwvtL8qW4IKIFuVZtvbpFLGJbjCeCeKLiGAhbfDGCXUaqzRtMoM93Bw==\n"
                            "-----END PUBLIC KEY-----\n";
const QByteArray EcdsaSignature = QByteArray::fromBase64(
    "MEUCIQCgcmlMuGG71a3vnYz/AYj+uHdymlp8FSDDgLFGdwlTygIgCsysHwIS1btTVdL3f8H1caZKsgMTPvk/wX4rOgC6mlE=");

} // namespace

TEST(UpdatePackage, OnlyTheKeysOwnSignatureOfTheseVeryBytesCounts) {
    const QByteArray package(10'001, 'x');
    EXPECT_TRUE(IsSignedBy(package, RsaSignature, RsaKey));
    EXPECT_TRUE(IsSignedBy(package, EcdsaSignature, EcdsaKey));

    EXPECT_FALSE(IsSignedBy(package + 'x', RsaSignature, RsaKey));
    EXPECT_FALSE(IsSignedBy(package + 'x', EcdsaSignature, EcdsaKey));
    EXPECT_FALSE(IsSignedBy(package, RsaSignature, EcdsaKey));
    EXPECT_FALSE(IsSignedBy(package, {}, EcdsaKey));
    EXPECT_FALSE(IsSignedBy(package, RsaSignature, "not a key"));
}
