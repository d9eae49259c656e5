#pragma once

#include "common/CipherKeyText.h"
#include "common/ProcessSingleton.h"
#include "common/ScrambledLineFile.h"
#include "common/StoredIdCipher.h"

#include <QString>

// What the programs' database gateways share: one object for the whole process
// (ProcessSingleton), the stored-id cipher made from the installation's key text, and the
// scrambled one-line file of the class key. T derives from StoredIdGateway<T> and, with a
// private constructor, befriends ProcessSingleton<T>.
template <typename T>
class StoredIdGateway : public ProcessSingleton<T>
{
public:
    bool HasKeyText() const { return m_cipher.HasKeyText(); }
    // False, with the message to show, when the cipher has no key text.
    bool KeyTextUsable(QString &message) const { return CheckCipherKeyText(m_cipher.KeyText(), message); }
    // Encrypts or decrypts a stored id or password (common/StoredIdCipher.h).
    QString CipherText(bool encrypt, const QString &text) const { return m_cipher.Convert(encrypt, text); }
    // Reads (readFlag non-zero) or writes the file (common/ScrambledLineFile.h); writing
    // replaces text by its scrambled form.
    QString ScrambledLineFile(const QString &path, int readFlag, QString &text) const
    {
        return ::ScrambledLineFile(path, readFlag, text);
    }

protected:
    StoredIdGateway() = default;

private:
    StoredIdCipher m_cipher;
};
