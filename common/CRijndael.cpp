/*
 * Encrypts and decrypts blocks of 16, 24 or 32 bytes with Rijndael, computing its substitution
 * tables at run time. MakeKey must succeed first: it sets the lengths, the round count and the
 * chain, and has ExpandKey derive one key schedule for each direction. Data then goes through
 * CipherBlock one block at a time, either independently by way of Ecb or linked by the chain in
 * Encrypt and Decrypt. CBC and CFB calls change that chain, so their order matters; the block and
 * string methods are const and leave it alone.
 */
#include "common/CRijndael.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace {

// Reported for a null key pointer; the content of the key is not examined.
const char *const EmptyKey = "Empty key";
const char *const IncorrectKeyLength = "Incorrect key length";
const char *const IncorrectBlockLength = "Incorrect block length";
const char *const NotInitialized = "Object not Initialized";
const char *const NotMultiple = "Data not multiple of Block Size";

constexpr int StringBlockSize = 16;
constexpr int MaxStripValue = 16;

// The constant false result lets a check record its reason and leave in one statement. A null
// errorText drops the reason.
bool Fail(QString *errorText, const char *message)
{
    if (errorText)
        *errorText = QString::fromLatin1(message);
    return false;
}

bool IsValidLength(int length)
{
    return length == 16 || length == 24 || length == 32;
}

// Multiplication by x in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
quint8 XTime(quint8 value)
{
    // A bit shifted out at the top is folded back by the xor with 0x1b: 0x57 gives 0xae, and 0xae
    // gives 0x47.
    return quint8((value << 1) ^ ((value & 0x80) ? 0x1b : 0x00));
}

// Shift-and-add multiplication with xor as the addition: a is doubled for each bit of b and added
// where that bit is set. For 0x80 times 3 the product is 0x80 ^ 0x1b = 0x9b.
quint8 Multiply(quint8 a, quint8 b)
{
    quint8 product = 0;
    while (b) {
        if (b & 1)
            product ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return product;
}

quint8 RotateLeft(quint8 value, int bits)
{
    // The operands are promoted to int, so the cast is what drops the bits shifted beyond the
    // byte: 0x81 rotated by 1 is 0x103, cut to 0x03.
    return quint8((value << bits) | (value >> (8 - bits)));
}

// S-box and its inverse, computed from their definition: the multiplicative inverse in
// GF(2^8) followed by the affine transformation.
struct SubstitutionTables
{
    quint8 sbox[256];
    quint8 inverse[256];

    SubstitutionTables()
    {
        // 3 generates the multiplicative group, so its 255 powers visit each nonzero byte once and
        // log becomes the reverse lookup of power.
        quint8 power[255];
        quint8 log[256] = {};
        quint8 value = 1;
        for (int i = 0; i < 255; ++i) {
            power[i] = value;
            log[value] = quint8(i);
            value = Multiply(value, 3);
        }
        for (int b = 0; b < 256; ++b) {
            // The inverse of 3^n is 3^(255-n). The modulo is needed for b = 1, whose log is 0:
            // index 255 would lie past the end of power. Zero has no inverse and is mapped to
            // itself.
            const quint8 inv = b == 0 ? 0 : power[(255 - log[b]) % 255];
            const quint8 s = inv ^ RotateLeft(inv, 1) ^ RotateLeft(inv, 2) ^ RotateLeft(inv, 3)
                             ^ RotateLeft(inv, 4) ^ 0x63;
            // For b = 0 this stores 0x63; for b = 1 the rotations xor to 0x1f, which gives 0x7c.
            sbox[b] = s;
            inverse[s] = quint8(b);
        }
    }
};

const SubstitutionTables &Tables()
{
    // Built on the first call and shared by all objects; initialisation of a local static is
    // thread-safe.
    static const SubstitutionTables tables;
    return tables;
}

quint32 SubWord(quint32 word)
{
    const quint8 *sbox = Tables().sbox;
    return (quint32(sbox[(word >> 24) & 0xff]) << 24) | (quint32(sbox[(word >> 16) & 0xff]) << 16)
           | (quint32(sbox[(word >> 8) & 0xff]) << 8) | quint32(sbox[word & 0xff]);
}

// Moves the top byte to the bottom: 0x01020304 becomes 0x02030401.
quint32 RotWord(quint32 word)
{
    return (word << 8) | (word >> 24);
}

// Undoes MixColumns for one column held as a word with row 0 in the top byte. ExpandKey needs it
// for round keys and InvMixColumns for the state, so both must pack bytes in this order.
quint32 InvMixWord(quint32 word)
{
    const quint8 a0 = quint8(word >> 24), a1 = quint8(word >> 16), a2 = quint8(word >> 8),
                 a3 = quint8(word);
    const quint8 b0 = Multiply(a0, 14) ^ Multiply(a1, 11) ^ Multiply(a2, 13) ^ Multiply(a3, 9);
    const quint8 b1 = Multiply(a0, 9) ^ Multiply(a1, 14) ^ Multiply(a2, 11) ^ Multiply(a3, 13);
    const quint8 b2 = Multiply(a0, 13) ^ Multiply(a1, 9) ^ Multiply(a2, 14) ^ Multiply(a3, 11);
    const quint8 b3 = Multiply(a0, 11) ^ Multiply(a1, 13) ^ Multiply(a2, 9) ^ Multiply(a3, 14);
    return (quint32(b0) << 24) | (quint32(b1) << 16) | (quint32(b2) << 8) | quint32(b3);
}

// The state is kept column by column: byte r + 4c is row r of column c.
void AddRoundKey(quint8 *state, const quint32 *roundKey, int columns)
{
    for (int c = 0; c < columns; ++c) {
        state[4 * c] ^= quint8(roundKey[c] >> 24);
        state[4 * c + 1] ^= quint8(roundKey[c] >> 16);
        state[4 * c + 2] ^= quint8(roundKey[c] >> 8);
        state[4 * c + 3] ^= quint8(roundKey[c]);
    }
}

void SubBytes(quint8 *state, int length, const quint8 *table)
{
    for (int i = 0; i < length; ++i)
        state[i] = table[state[i]];
}

// Row r moves left by its offset: 0, 1, 2, 3 for 4 and 6 columns, 0, 1, 3, 4 for 8.
int RowOffset(int row, int columns)
{
    if (columns == 8 && row >= 2)
        return row + 1;
    return row;
}

void ShiftRows(quint8 *state, int columns, bool inverse)
{
    // A row is collected here first, since writing straight into the state would overwrite bytes
    // still to be moved. Eight entries fit the widest block.
    quint8 row[8];
    for (int r = 1; r < 4; ++r) {
        const int offset = RowOffset(r, columns);
        for (int c = 0; c < columns; ++c) {
            // Adding columns keeps the left operand of the modulo from going negative. With 4
            // columns and row 1, column 0 takes its byte from column 1 going forward and from
            // column 3 in the inverse.
            const int from = inverse ? (c - offset + columns) % columns : (c + offset) % columns;
            row[c] = state[r + 4 * from];
        }
        for (int c = 0; c < columns; ++c)
            state[r + 4 * c] = row[c];
    }
}

void MixColumns(quint8 *state, int columns)
{
    for (int c = 0; c < columns; ++c) {
        quint8 *col = state + 4 * c;
        // The old bytes are copied because each result needs all four. The rows below use the
        // factors 2, 3, 1, 1, with 3a written as XTime(a) ^ a.
        const quint8 a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        col[0] = XTime(a0) ^ (XTime(a1) ^ a1) ^ a2 ^ a3;
        col[1] = a0 ^ XTime(a1) ^ (XTime(a2) ^ a2) ^ a3;
        col[2] = a0 ^ a1 ^ XTime(a2) ^ (XTime(a3) ^ a3);
        col[3] = (XTime(a0) ^ a0) ^ a1 ^ a2 ^ XTime(a3);
    }
}

void InvMixColumns(quint8 *state, int columns)
{
    for (int c = 0; c < columns; ++c) {
        quint8 *col = state + 4 * c;
        const quint32 word = InvMixWord((quint32(col[0]) << 24) | (quint32(col[1]) << 16)
                                        | (quint32(col[2]) << 8) | quint32(col[3]));
        col[0] = quint8(word >> 24);
        col[1] = quint8(word >> 16);
        col[2] = quint8(word >> 8);
        col[3] = quint8(word);
    }
}

const quint8 *Bytes(const char *data)
{
    return reinterpret_cast<const quint8 *>(data);
}

quint8 *Bytes(char *data)
{
    return reinterpret_cast<quint8 *>(data);
}

} // namespace

CRijndael::CRijndael() = default;

CRijndael::CRijndael(const QString &keyText)
{
    const QByteArray text = keyText.toUtf8();
    // Leaving here also keeps the modulo below from dividing by zero.
    if (text.isEmpty())
        return;
    char key[StringBlockSize];
    // The key text "abc" gives "abcabcabcabcabca". Bytes are counted, not characters, so a
    // multi-byte character can be cut at the end.
    for (int i = 0; i < StringBlockSize; ++i)
        key[i] = text.at(i % text.size());
    const char zeroChain[StringBlockSize] = {};
    MakeKey(key, zeroChain, StringBlockSize, StringBlockSize);
}

CRijndael::~CRijndael() = default;

// Reads keyLen bytes from key and, unless chainBytes is null, blockLen bytes from it. Arguments
// are checked before a member changes, so a failed call leaves an earlier key usable. A successful
// call replaces the key and restarts the chain.
bool CRijndael::MakeKey(const char *key, const char *chainBytes, int keyLen, int blockLen,
                        QString *errorText)
{
    if (!key)
        return Fail(errorText, EmptyKey);
    if (!IsValidLength(keyLen))
        return Fail(errorText, IncorrectKeyLength);
    if (!IsValidLength(blockLen))
        return Fail(errorText, IncorrectBlockLength);

    keyLength = keyLen;
    blockSize = blockLen;
    std::memset(initialChain, 0, sizeof initialChain);
    if (chainBytes)
        std::memcpy(initialChain, chainBytes, size_t(blockSize));
    std::memcpy(chain, initialChain, sizeof chain);
    // The longer of key and block decides: 16 and 16 bytes give 10 rounds, 24 gives 12, and 32
    // gives 14, which is MaxRounds.
    rounds = 6 + std::max(keyLength, blockSize) / 4;
    ExpandKey(Bytes(key));
    initialised = true;
    return true;
}

// Relies on keyLength, blockSize and rounds being set already.
void CRijndael::ExpandKey(const quint8 *key)
{
    const int keyWords = keyLength / 4;
    const int columns = blockSize / 4;
    // One round key for the start and one for each round: a 16-byte key and block need 4 * 11 = 44
    // words.
    const int totalWords = columns * (rounds + 1);

    quint32 words[(MaxRounds + 1) * 8];
    for (int i = 0; i < keyWords; ++i)
        words[i] = (quint32(key[4 * i]) << 24) | (quint32(key[4 * i + 1]) << 16)
                   | (quint32(key[4 * i + 2]) << 8) | quint32(key[4 * i + 3]);
    quint8 roundConstant = 1;
    for (int i = keyWords; i < totalWords; ++i) {
        quint32 temp = words[i - 1];
        // The first word of each key-length group gets the rotation, substitution and round
        // constant. Keys of 32 bytes get an extra substitution halfway through the group.
        if (i % keyWords == 0) {
            temp = SubWord(RotWord(temp)) ^ (quint32(roundConstant) << 24);
            roundConstant = XTime(roundConstant);
        } else if (keyWords > 6 && i % keyWords == 4) {
            temp = SubWord(temp);
        }
        words[i] = words[i - keyWords] ^ temp;
    }

    // Narrower blocks and fewer rounds fill only part of the arrays, so words of a previous key
    // are cleared first.
    std::memset(encryptionKeys, 0, sizeof encryptionKeys);
    std::memset(decryptionKeys, 0, sizeof decryptionKeys);
    for (int i = 0; i < totalWords; ++i)
        encryptionKeys[i / columns][i % columns] = words[i];
    // Round keys of the equivalent inverse cipher: reversed, the inner ones through
    // InvMixColumns.
    for (int r = 0; r <= rounds; ++r) {
        for (int c = 0; c < columns; ++c) {
            const quint32 word = encryptionKeys[rounds - r][c];
            // The outer two keys stay unmixed because CipherBlock adds them where no column mixing
            // takes place.
            decryptionKeys[r][c] = (r == 0 || r == rounds) ? word : InvMixWord(word);
        }
    }
}

// Works on a local copy of the state, so in and out may be the same buffer; both must hold
// blockSize bytes. The transformed decryption keys let both directions run the same sequence of
// steps.
void CRijndael::CipherBlock(const quint8 *in, quint8 *out, Direction direction) const
{
    const bool inverse = direction == Inverse;
    const auto &keys = inverse ? decryptionKeys : encryptionKeys;
    const quint8 *table = inverse ? Tables().inverse : Tables().sbox;
    const int columns = blockSize / 4;
    quint8 state[MaxBlockSize];
    std::memcpy(state, in, size_t(blockSize));
    AddRoundKey(state, keys[0], columns);
    for (int round = 1; round < rounds; ++round) {
        SubBytes(state, blockSize, table);
        ShiftRows(state, columns, inverse);
        if (inverse)
            InvMixColumns(state, columns);
        else
            MixColumns(state, columns);
        AddRoundKey(state, keys[round], columns);
    }
    // The last round leaves out the column mixing, which the key schedule for decryption depends
    // on.
    SubBytes(state, blockSize, table);
    ShiftRows(state, columns, inverse);
    AddRoundKey(state, keys[rounds], columns);
    std::memcpy(out, state, size_t(blockSize));
}

bool CRijndael::CheckReady(QString *errorText) const
{
    return initialised || Fail(errorText, NotInitialized);
}

bool CRijndael::CheckLength(int length, QString *errorText) const
{
    // Must come before the modulo: blockSize is 0 until MakeKey has succeeded.
    if (!CheckReady(errorText))
        return false;
    if (length <= 0 || length % blockSize != 0)
        return Fail(errorText, NotMultiple);
    return true;
}

bool CRijndael::EncryptBlock(const char *in, char *result, QString *errorText) const
{
    if (!CheckReady(errorText))
        return false;
    CipherBlock(Bytes(in), Bytes(result), Forward);
    return true;
}

bool CRijndael::DecryptBlock(const char *in, char *result, QString *errorText) const
{
    if (!CheckReady(errorText))
        return false;
    CipherBlock(Bytes(in), Bytes(result), Inverse);
    return true;
}

bool CRijndael::Ecb(const quint8 *in, quint8 *out, int length, Direction direction, QString *errorText) const
{
    if (!CheckLength(length, errorText))
        return false;
    for (int offset = 0; offset < length; offset += blockSize)
        CipherBlock(in + offset, out + offset, direction);
    return true;
}

// ECB neither reads nor changes the chain. In the other modes, data split over several calls gives
// the same result as one call. Decrypting it needs the chain as it was at the start, from a second
// object or a new MakeKey with the same chain.
bool CRijndael::Encrypt(const char *in, char *result, int length, int mode, QString *errorText)
{
    if (mode != CBC && mode != CFB)
        return Ecb(Bytes(in), Bytes(result), length, Forward, errorText);
    if (!CheckLength(length, errorText))
        return false;
    const quint8 *source = Bytes(in);
    quint8 *target = Bytes(result);
    quint8 block[MaxBlockSize];
    for (int offset = 0; offset < length; offset += blockSize) {
        if (mode == CBC) {
            // CBC mixes the plaintext into the chain before the cipher; CFB encrypts the chain and
            // xors the result with the plaintext.
            for (int i = 0; i < blockSize; ++i)
                chain[i] ^= source[offset + i];
            CipherBlock(chain, target + offset, Forward);
        } else {
            CipherBlock(chain, block, Forward);
            for (int i = 0; i < blockSize; ++i)
                target[offset + i] = block[i] ^ source[offset + i];
        }
        // In both modes the ciphertext just written becomes the chain for the next block.
        std::memcpy(chain, target + offset, size_t(blockSize));
    }
    return true;
}

bool CRijndael::Decrypt(const char *in, char *result, int length, int mode, QString *errorText)
{
    if (mode != CBC && mode != CFB)
        return Ecb(Bytes(in), Bytes(result), length, Inverse, errorText);
    if (!CheckLength(length, errorText))
        return false;
    const quint8 *source = Bytes(in);
    quint8 *target = Bytes(result);
    quint8 block[MaxBlockSize];
    for (int offset = 0; offset < length; offset += blockSize) {
        // CFB runs the cipher forward here too, because it has to reproduce the block that Encrypt
        // xored with the plaintext.
        if (mode == CBC)
            CipherBlock(source + offset, block, Inverse);
        else
            CipherBlock(chain, block, Forward);
        for (int i = 0; i < blockSize; ++i) {
            // The ciphertext byte is saved before the target is written, so decrypting in place
            // works and the chain still receives ciphertext.
            const quint8 next = source[offset + i];
            target[offset + i] = block[i] ^ (mode == CBC ? chain[i] : next);
            chain[i] = next;
        }
    }
    return true;
}

bool CRijndael::EncryptString(const QString &text, QString &hex, QString *errorText) const
{
    if (!CheckReady(errorText))
        return false;
    // Padding and hex are laid out for 16-byte blocks, so a key made with a larger block is
    // refused.
    if (blockSize != StringBlockSize)
        return Fail(errorText, IncorrectBlockLength);
    QByteArray bytes = text.toUtf8();
    // "hello" has 5 bytes and gets 11 bytes of value 11. Empty text stays at 0 bytes and is
    // refused by the length check in Ecb, leaving hex untouched.
    const int remainder = bytes.size() % StringBlockSize;
    if (remainder != 0)
        bytes.append(StringBlockSize - remainder, char(StringBlockSize - remainder));
    QByteArray encrypted(bytes.size(), '\0');
    if (!Ecb(Bytes(bytes.constData()), Bytes(encrypted.data()), bytes.size(), Forward, errorText))
        return false;
    hex = QString::fromLatin1(encrypted.toHex());
    return true;
}

bool CRijndael::DecryptString(const QString &hex, QString &text, QString *errorText) const
{
    if (!CheckReady(errorText))
        return false;
    if (blockSize != StringBlockSize)
        return Fail(errorText, IncorrectBlockLength);
    const QByteArray encrypted = QByteArray::fromHex(hex.toUtf8());
    QByteArray decrypted(encrypted.size(), '\0');
    if (!Ecb(Bytes(encrypted.constData()), Bytes(decrypted.data()), encrypted.size(), Inverse, errorText))
        return false;
    int length = decrypted.size();
    // For "hello" the 11 padding bytes go and length ends at 5. The cast matters where char is
    // signed: UTF-8 bytes from 0x80 up would count as negative and be stripped.
    while (length > 0 && quint8(decrypted.at(length - 1)) <= MaxStripValue)
        --length;
    text = QString::fromUtf8(decrypted.constData(), length);
    return true;
}

int CRijndael::KeyLength() const
{
    return keyLength;
}

int CRijndael::BlockSize() const
{
    return blockSize;
}

int CRijndael::Rounds() const
{
    return rounds;
}
