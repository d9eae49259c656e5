/*
 * Holds the key text and the cipher made from it. The constructor depends on m_keyText being
 * declared before m_pCipher.
 */
#include "common/StoredIdCipher.h"

#include "common/CRijndael.h"
#include "common/CipherKeyText.h"
#include "common/CipherText.h"
#include "common/platform/DbSettings.h"

StoredIdCipher::StoredIdCipher()
    : m_keyText(ReadCipherKeyText(DbSettings::DefaultIniPath()))
    , m_pCipher(std::make_unique<CRijndael>(m_keyText))
{
}

StoredIdCipher::~StoredIdCipher() = default;

QString StoredIdCipher::KeyText() const
{
    return m_keyText;
}

bool StoredIdCipher::HasKeyText() const
{
    return !m_keyText.isEmpty();
}

QString StoredIdCipher::Convert(bool encrypt, const QString &text) const
{
    // Without this check, decryption would return its input unchanged instead of an empty text.
    if (m_keyText.isEmpty())
        return QString();
    return CipherText(*m_pCipher, encrypt, text);
}
