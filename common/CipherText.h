#pragma once

#include <QString>

class CRijndael;

// Encrypts (encrypt true) or decrypts a stored id or password. An empty text gives an
// empty text in both directions. Encryption gives the lower-case hex form, or an empty
// text when the cipher has no key. Decryption gives the input unchanged when it is not
// cipher text (no whole 16-byte blocks in its hex digits) or the cipher has no key.
QString CipherText(const CRijndael &cipher, bool encrypt, const QString &text);
