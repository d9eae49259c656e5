/*
 * Parses archive JSON in one pass of recursive descent, with m_at moving through the caller's
 * bytes towards m_end. Read opens the outer object, ReadMember chooses a target by key, and the
 * list and config readers fill it, while SkipValue checks and drops whatever is not wanted. A
 * false result means a syntax or shape error and is passed straight up without moving the cursor
 * back. Keys and texts are decoded into the same buffer, m_units, so a key must be compared before
 * its value is read.
 */
#include "tessaran/archive/ArchiveJsonReader.h"

#include "tessaran/data/RecordJson.h"

#include <cstring>

namespace tessaran {

namespace {

// As deep as the JSON reader of Qt lets values nest.
constexpr int NestingLimit = 1024;

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool ArchiveJsonReader::Read(const QByteArray &json, Lists *lists)
{
    // The cursor points into json's own buffer without owning it, so it is valid only while this
    // call runs.
    m_at = json.constData();
    m_end = m_at + json.size();
    SkipSpace();
    if (!Take('{') || !ReadElements('}', [this, lists]() { return ReadMember(lists); }))
        return false;
    SkipSpace();
    // Only white space may follow the closing brace: "{} x" is refused.
    return m_at == m_end;
}

// The elements of an object or array whose opening bracket was read, each read by the
// function, up to the closing bracket.
template <typename ReadElement>
bool ArchiveJsonReader::ReadElements(char close, ReadElement readElement)
{
    SkipSpace();
    if (Take(close))
        return true;
    // A comma obliges another element to follow, so "[1,]" fails when the element reader meets the
    // bracket. An empty container was already handled above.
    do {
        SkipSpace();
        if (!readElement())
            return false;
        SkipSpace();
    } while (Take(','));
    return Take(close);
}

// The key of an object member and its colon; the key stays in the read units for KeyIs().
bool ArchiveJsonReader::ReadKey()
{
    if (!Take('"') || !ReadStringUnits())
        return false;
    SkipSpace();
    if (!Take(':'))
        return false;
    SkipSpace();
    return true;
}

bool ArchiveJsonReader::ReadMember(Lists *lists)
{
    if (!ReadKey())
        return false;
    const auto readText = [this](QString *text) { return ReadTextOrSkip(text); };
    if (KeyIs("configs"))
        return ReadList(&lists->configs, [this](DeviceRecord *device) { return ReadConfig(device); });
    if (KeyIs("connects"))
        return ReadList(&lists->connects, readText);
    if (KeyIs("devices"))
        return ReadList(&lists->devices, readText);
    if (KeyIs("maps"))
        return ReadList(&lists->maps, readText);
    // Unknown members are accepted, but their values must still be well-formed for the cursor to
    // land behind them.
    return SkipValue(0);
}

// An array whose items are each read by the function into a new item of the list.
template <typename List, typename ReadItem>
bool ArchiveJsonReader::ReadList(List *list, ReadItem readItem)
{
    // When a member occurs twice, the later array replaces the earlier one instead of adding to
    // it.
    list->clear();
    return Take('[') && ReadElements(']', [list, readItem]() {
               // The item starts from its defaults and joins the list only once it was read
               // completely, so members absent from a config keep the record's initial values.
               typename List::value_type item;
               if (!readItem(&item))
                   return false;
               list->append(item);
               return true;
           });
}

bool ArchiveJsonReader::ReadConfig(DeviceRecord *device)
{
    return Take('{') && ReadElements('}', [this, device]() { return ReadConfigMember(device); });
}

bool ArchiveJsonReader::ReadConfigMember(DeviceRecord *device)
{
    if (!ReadKey())
        return false;
    if (KeyIs("deviceName"))
        return ReadTextOrSkip(&device->device_name);
    if (KeyIs("deviceSNcode"))
        return ReadTextOrSkip(&device->device_SNcode);
    if (KeyIs("deviceType"))
        return ReadTextOrSkip(&device->device_type);
    if (KeyIs("paramData"))
        return ReadTextOrSkip(&device->paramdata);
    if (KeyIs("posX"))
        return ReadWholeOrSkip(&device->pos_x);
    if (KeyIs("posY"))
        return ReadWholeOrSkip(&device->pos_y);
    return SkipValue(0);
}

bool ArchiveJsonReader::ReadTextOrSkip(QString *text)
{
    if (Take('"'))
        return ReadString(text);
    text->clear();
    return SkipValue(0);
}

bool ArchiveJsonReader::ReadWholeOrSkip(int *number)
{
    const char *start = m_at;
    // A minus or a digit can only begin a number, so a failure here is a syntax error and not a
    // value of another type. SkipNumber moves m_at, and the bytes between start and m_at are then
    // converted.
    if (m_at < m_end && (*m_at == '-' || IsDigit(*m_at))) {
        if (!SkipNumber())
            return false;
        *number = WholeNumber(QJsonValue(QByteArray(start, int(m_at - start)).toDouble()));
        return true;
    }
    *number = 0;
    return SkipValue(0);
}

bool ArchiveJsonReader::ReadString(QString *text)
{
    if (!ReadStringUnits())
        return false;
    // An empty text is empty, not null: it binds as text.
    *text = m_unitCount == 0 ? QStringLiteral("")
                             : QString(reinterpret_cast<const QChar *>(m_units.data()), m_unitCount);
    return true;
}

// The units of the string up to its closing quote, decoded into m_units.
bool ArchiveJsonReader::ReadStringUnits()
{
    // Only the count is reset; the buffer keeps its size and old contents for reuse.
    m_unitCount = 0;
    while (m_at < m_end) {
        const unsigned char c = static_cast<unsigned char>(*m_at);
        if (c == '"') {
            ++m_at;
            return true;
        }
        if (c == '\\') {
            if (!ReadEscape())
                return false;
        } else if (c < 0x80) {
            // ASCII bytes have the same value as UTF-16 units and need no decoding.
            Put(c);
            ++m_at;
        } else if (!ReadUtf8Sequence()) {
            return false;
        }
    }
    // The input ended before the closing quote.
    return false;
}

bool ArchiveJsonReader::ReadEscape()
{
    if (m_end - m_at < 2)
        return false;
    const char c = m_at[1];
    m_at += 2;
    switch (c) {
    case '"':
    case '\\':
    case '/':
        Put(char16_t(c));
        return true;
    case 'b':
        Put(u'\b');
        return true;
    case 'f':
        Put(u'\f');
        return true;
    case 'n':
        Put(u'\n');
        return true;
    case 'r':
        Put(u'\r');
        return true;
    case 't':
        Put(u'\t');
        return true;
    case 'u':
        break;
    default:
        // As Qt's reader: any other character stands for itself.
        Put(char16_t(static_cast<unsigned char>(c)));
        return true;
    }
    if (m_end - m_at < 4)
        return false;
    int unit = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = HexValue(m_at[i]);
        if (digit < 0)
            return false;
        // For "00e9" the value goes 0, 0, 14, 14 * 16 + 9 = 233, which is U+00E9.
        unit = unit * 16 + digit;
    }
    m_at += 4;
    // Surrogate halves are stored one by one; two adjacent escapes of a pair thus form the right
    // UTF-16 sequence by themselves.
    Put(char16_t(unit));
    return true;
}

bool ArchiveJsonReader::ReadUtf8Sequence()
{
    const unsigned char lead = static_cast<unsigned char>(*m_at);
    int length = 0;
    char32_t code = 0;
    // The high bits of the lead byte give the sequence length, its low bits the top of the code
    // point. E2 82 AC starts with 2, becomes 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, which is
    // U+20AC.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        // A continuation byte in lead position, or a byte from F8 upwards, cannot start a
        // sequence.
        return false;
    }
    if (m_end - m_at < length)
        return false;
    for (int i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(m_at[i]);
        if ((next & 0xC0) != 0x80)
            return false;
        code = (code << 6) | (next & 0x3F);
    }
    // Refuses code points beyond Unicode and overlong forms: C0 80 decodes to 0, which does not
    // need two bytes.
    if (code > 0x10FFFF || (length == 2 && code < 0x80) || (length == 3 && code < 0x800)
        || (length == 4 && code < 0x10000))
        return false;
    m_at += length;
    if (code < 0x10000) {
        Put(char16_t(code));
    } else {
        // Code points above U+FFFF take two units. U+1F600 leaves 0xF600, whose upper ten bits are
        // 0x3D and lower ten 0x200, giving D83D DE00.
        code -= 0x10000;
        Put(char16_t(0xD800 + (code >> 10)));
        Put(char16_t(0xDC00 + (code & 0x3FF)));
    }
    return true;
}

// Scanned as Qt's reader scans it (-?(0|[0-9]*)(.[0-9]*)?([eE][+-]?[0-9]*)?), then taken
// only when it reads as a number.
bool ArchiveJsonReader::SkipNumber()
{
    const char *start = m_at;
    const auto skipDigits = [this]() {
        while (m_at < m_end && IsDigit(*m_at))
            ++m_at;
    };
    Take('-');
    // Nothing may follow a leading zero directly: in "012" the scan stops after "0", and the
    // caller fails on "1" where it expects a comma or bracket.
    if (!Take('0'))
        skipDigits();
    if (Take('.'))
        skipDigits();
    if (Take('e') || Take('E')) {
        if (!Take('+'))
            Take('-');
        skipDigits();
    }
    // The scan also accepts no characters at all or a lone "-"; the conversion refuses these,
    // which is how SkipValue rejects an unknown starting character.
    bool ok = false;
    QByteArray(start, int(m_at - start)).toDouble(&ok);
    return ok;
}

bool ArchiveJsonReader::SkipValue(int depth)
{
    // The end test must come before *m_at is read. The depth grows by one per container, and the
    // limit keeps deeply nested input from exhausting the stack.
    if (m_at == m_end || depth > NestingLimit)
        return false;
    switch (*m_at) {
    case '"':
        ++m_at;
        return ReadStringUnits();
    case '{':
        ++m_at;
        return SkipContainer('}', depth + 1);
    case '[':
        ++m_at;
        return SkipContainer(']', depth + 1);
    case 't':
        return SkipLiteral("true");
    case 'f':
        return SkipLiteral("false");
    case 'n':
        return SkipLiteral("null");
    default:
        return SkipNumber();
    }
}

// The rest of an object or array whose opening bracket was read.
bool ArchiveJsonReader::SkipContainer(char close, int depth)
{
    return ReadElements(close, [this, close, depth]() {
        // In an object each value is preceded by a key and a colon; the key is decoded only to get
        // past it.
        if (close == '}') {
            if (!Take('"') || !ReadStringUnits())
                return false;
            SkipSpace();
            if (!Take(':'))
                return false;
            SkipSpace();
        }
        return SkipValue(depth);
    });
}

bool ArchiveJsonReader::SkipLiteral(const char *literal)
{
    const size_t length = std::strlen(literal);
    // The remaining length is compared first, so memcmp does not read beyond the input.
    if (size_t(m_end - m_at) < length || std::memcmp(m_at, literal, length) != 0)
        return false;
    m_at += length;
    return true;
}

// True when the units last read are the ASCII text.
bool ArchiveJsonReader::KeyIs(const char *ascii) const
{
    int i = 0;
    for (; ascii[i] != '\0'; ++i) {
        // The count must be tested before indexing, as m_units may hold leftovers of a longer
        // string. Against "maps", the key "map" fails here and "maps2" fails at the final
        // comparison.
        if (i == m_unitCount || m_units[size_t(i)] != char16_t(ascii[i]))
            return false;
    }
    return i == m_unitCount;
}

// Steps over c when it comes next.
bool ArchiveJsonReader::Take(char c)
{
    if (m_at < m_end && *m_at == c) {
        ++m_at;
        return true;
    }
    return false;
}

void ArchiveJsonReader::SkipSpace()
{
    while (m_at < m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
        ++m_at;
}

void ArchiveJsonReader::Put(char16_t unit)
{
    // The buffer grows to 64 units, then doubles to 128, 256 and so on, and never shrinks. The
    // string length is therefore m_unitCount, not m_units.size().
    if (m_unitCount == int(m_units.size()))
        m_units.resize(qMax<size_t>(64, 2 * m_units.size()));
    m_units[size_t(m_unitCount++)] = unit;
}

} // namespace tessaran
