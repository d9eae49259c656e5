/*
 * Runs one AES-128-ECB pass through OpenSSL's EVP interface, encrypting or decrypting, so that the
 * cipher tests have an independently computed result to compare with.
 */
#include "tests/common/AesOracle.h"

#include <openssl/evp.h>

QByteArray OpenSslAes128Ecb(const QByteArray &key, const QByteArray &data, bool encrypt)
{
    // EVP_CipherUpdate may write up to one block more than it was given, hence 16 spare bytes.
    QByteArray out(data.size() + 16, '\0');
    auto *target = reinterpret_cast<unsigned char *>(out.data());
    const auto *source = reinterpret_cast<const unsigned char *>(data.constData());
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int written = 0;
    int last = 0;
    // The key pointer carries no length, so key must hold 16 bytes. Padding is switched off after
    // init and before the first update.
    const bool ok =
        EVP_CipherInit_ex(ctx, EVP_aes_128_ecb(), nullptr,
                          reinterpret_cast<const unsigned char *>(key.constData()), nullptr,
                          encrypt ? 1 : 0)
        && EVP_CIPHER_CTX_set_padding(ctx, 0)
        && EVP_CipherUpdate(ctx, target, &written, source, data.size())
        && EVP_CipherFinal_ex(ctx, target + written, &last);
    EVP_CIPHER_CTX_free(ctx);
    return ok ? out.left(written + last) : QByteArray();
}
