#pragma once

#include <QString>
#include <QtGlobal>

// The Rijndael block cipher for key and block lengths of 16, 24 and 32 bytes (with a
// 16-byte block it is AES). Every operation returns false on failure and, when asked,
// gives the reason as text ("Empty key", "Incorrect key length", "Incorrect block length",
// "Object not Initialized", "Data not multiple of Block Size").
// Texts are converted with UTF-8, whatever the locale.
class CRijndael
{
public:
    enum Mode { ECB = 0, CBC = 1, CFB = 2 };

    static constexpr int MaxBlockSize = 32;
    static constexpr int MaxRounds = 14;

    // No key yet: every operation but MakeKey fails with "Object not Initialized".
    CRijndael();
    // A 16-byte key made from the key text (cut to 16 bytes or repeated up to 16),
    // a zero chain and a 16-byte block. An empty key text leaves the object without a key.
    explicit CRijndael(const QString &keyText);
    virtual ~CRijndael();

    bool MakeKey(const char *key, const char *chain, int keyLength = 16, int blockSize = 16,
                 QString *errorText = nullptr);

    // One block of BlockSize() bytes.
    bool EncryptBlock(const char *in, char *result, QString *errorText = nullptr) const;
    bool DecryptBlock(const char *in, char *result, QString *errorText = nullptr) const;

    // length bytes (a positive multiple of BlockSize()); mode CBC, CFB, anything else ECB.
    // CBC and CFB carry the chain on from one call to the next.
    bool Encrypt(const char *in, char *result, int length, int mode = ECB,
                 QString *errorText = nullptr);
    bool Decrypt(const char *in, char *result, int length, int mode = ECB,
                 QString *errorText = nullptr);

    // The stored form: UTF-8 bytes padded to the next multiple of 16 (only when needed,
    // each padding byte holding the padding length), ECB, lower-case hex.
    bool EncryptString(const QString &text, QString &hex, QString *errorText = nullptr) const;
    // Hex (either case, other characters skipped) to text; trailing bytes of value 16 or
    // less are dropped. Fails when the hex gives no bytes or not whole blocks.
    bool DecryptString(const QString &hex, QString &text, QString *errorText = nullptr) const;

    int KeyLength() const;
    int BlockSize() const;
    int Rounds() const;

private:
    enum Direction { Forward, Inverse };

    bool CheckReady(QString *errorText) const;
    bool CheckLength(int length, QString *errorText) const;
    void ExpandKey(const quint8 *key);
    // One block through the cipher (Forward) or the equivalent inverse cipher (Inverse).
    void CipherBlock(const quint8 *in, quint8 *out, Direction direction) const;
    bool Ecb(const quint8 *in, quint8 *out, int length, Direction direction, QString *errorText) const;

    bool initialised = false;
    quint32 encryptionKeys[MaxRounds + 1][8] = {};
    quint32 decryptionKeys[MaxRounds + 1][8] = {};
    int keyLength = 0;
    int blockSize = 0;
    int rounds = 0;
    quint8 initialChain[MaxBlockSize] = {};
    quint8 chain[MaxBlockSize] = {};
};
