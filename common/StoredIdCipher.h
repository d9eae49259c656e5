#pragma once

#include <QString>

#include <memory>

class CRijndael;

// The cipher of stored ids and passwords that the programs' database gateways share: the key
// text "Cipher/KEYTEXT" of "InitParam/dBConfig.ini", read once at construction, and the cipher
// made from it.
class StoredIdCipher
{
public:
    StoredIdCipher();
    ~StoredIdCipher();

    QString KeyText() const;
    bool HasKeyText() const;
    // Encrypts or decrypts as CipherText (common/CipherText.h); without a key text the result
    // is empty in both directions.
    QString Convert(bool encrypt, const QString &text) const;

private:
    Q_DISABLE_COPY(StoredIdCipher)

    QString m_keyText;
    std::unique_ptr<CRijndael> m_pCipher;
};
