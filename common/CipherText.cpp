/*
 * Encrypts or decrypts a text, giving an empty result when encryption fails but the unchanged
 * input when decryption fails.
 */
#include "common/CipherText.h"

#include "common/CRijndael.h"

QString CipherText(const CRijndael &cipher, bool encrypt, const QString &text)
{
    if (text.isEmpty())
        return QString();
    QString result;
    if (encrypt)
        return cipher.EncryptString(text, result) ? result : QString();
    return cipher.DecryptString(text, result) ? result : text;
}
