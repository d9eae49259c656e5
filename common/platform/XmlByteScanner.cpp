/*
 * Splits an XML document held in memory into start tags, end tags and text, one token for each
 * call. The caller first converts the buffer with ToUtf8, then builds the scanner on it and pulls
 * tokens until the end or an error; the buffer must stay alive and unchanged meanwhile. Open
 * element names are kept on a stack to check nesting. Name, attributes and text describe the
 * latest token that set them, so they must be used or copied before scanning on. An error is
 * final.
 */
#include "common/platform/XmlByteScanner.h"

#include <QRegularExpression>
#include <QTextCodec>

#include <cstring>

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameByte(char c)
{
    // Defined by exclusion, so the bytes of multi-byte UTF-8 characters and the colon of a prefix
    // count as name bytes without being decoded.
    return !IsSpace(c) && c != '<' && c != '>' && c != '/' && c != '=' && c != '&' && c != '"'
        && c != '\'' && c != '!' && c != '?' && c != '\0';
}

bool IsNameStart(char c)
{
    return IsNameByte(c) && c != '-' && c != '.' && (c < '0' || c > '9');
}

const char *SkipSpaceFrom(const char *p, const char *end)
{
    while (p < end && IsSpace(*p))
        ++p;
    return p;
}

// The name at p, or an empty view when none starts there.
std::string_view NameFrom(const char *&p, const char *end)
{
    // Moves the caller's pointer past the name, and leaves it where it was when no name starts
    // there.
    const char *start = p;
    if (p == end || !IsNameStart(*p))
        return std::string_view();
    while (p < end && IsNameByte(*p))
        ++p;
    return std::string_view(start, std::size_t(p - start));
}

bool Contains(std::string_view text, char c)
{
    // The emptiness test comes first because an empty view may hold a null pointer, which memchr
    // must not be given.
    return !text.empty() && std::memchr(text.data(), c, text.size()) != nullptr;
}

// XML's Char production.
bool IsXmlChar(char32_t c)
{
    // Leaves out most control characters, the surrogates 0xD800 to 0xDFFF, and 0xFFFE and 0xFFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// The encoding an XML declaration names; empty when there is none.
QByteArray DeclaredEncoding(const QByteArray &data)
{
    if (!data.startsWith("<?xml"))
        return QByteArray();
    const int end = data.indexOf("?>");
    static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
    // Searches only inside the declaration, so the word "encoding" later in the document cannot
    // match. A declaration that is never closed counts as naming none.
    const QRegularExpressionMatch match = encoding.match(QString::fromLatin1(data.left(end < 0 ? 0 : end)));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

} // namespace

XmlByteScanner::XmlByteScanner(const QByteArray &data)
    : m_p(data.constData())
    , m_end(data.constData() + data.size())
{
    // The UTF-8 byte order mark is not part of the document and would otherwise fail as text
    // before the root element.
    if (data.startsWith("\xEF\xBB\xBF"))
        m_p += 3;
}

bool XmlByteScanner::ToUtf8(QByteArray &data)
{
    QTextCodec *codec = nullptr;
    // UTF-16 has to be recognised from its raw bytes first, since a declaration can be read as
    // text only in an ASCII-compatible encoding.
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF"))
        codec = QTextCodec::codecForUtfText(data);
    else if (data.startsWith(QByteArray("<\0?\0", 4)))
        codec = QTextCodec::codecForName("UTF-16LE");
    else if (data.startsWith(QByteArray("\0<\0?", 4)))
        codec = QTextCodec::codecForName("UTF-16BE");
    else {
        const QByteArray declared = DeclaredEncoding(data);
        // The usual case leaves the buffer untouched.
        if (declared.isEmpty() || declared.compare("UTF-8", Qt::CaseInsensitive) == 0)
            return true;
        codec = QTextCodec::codecForName(declared);
    }
    if (!codec)
        return false;
    // The declaration keeps naming the old encoding after this, so a second call on the same
    // buffer would convert it again. The scanner itself skips the declaration.
    data = codec->toUnicode(data).toUtf8();
    return true;
}

XmlByteScanner::Token XmlByteScanner::Next()
{
    if (m_failed)
        return Token::Error;
    // A self-closing tag yields two tokens: <c/> has been reported as a start, and this is its
    // matching end. The name still holds from the start tag.
    if (m_closePending) {
        m_closePending = false;
        m_open.pop_back();
        return Token::EndElement;
    }
    while (m_p < m_end) {
        if (*m_p != '<') {
            if (!m_open.empty())
                return ScanText();
            // Outside the root element only white space may stand.
            m_p = SkipSpaceFrom(m_p, m_end);
            if (m_p < m_end && *m_p != '<')
                return Fail();
            continue;
        }
        if (AtText("</"))
            return ScanEndTag();
        if (AtText("<!--")) {
            m_p += 4;
            if (!SkipPast("-->"))
                return Fail();
            continue;
        }
        if (AtText("<![CDATA["))
            return ScanCData();
        if (AtText("<?")) {
            m_p += 2;
            if (!SkipPast("?>"))
                return Fail();
            continue;
        }
        // Reached only after comments and CDATA have been ruled out, so this refuses DOCTYPE.
        // Documents therefore cannot define entities of their own.
        if (AtText("<!"))
            return Fail();
        return ScanStartTag();
    }
    // Input that is empty, has no root element or stops inside an open element is an error, not an
    // end.
    return m_open.empty() && m_rootSeen ? Token::End : Fail();
}

bool XmlByteScanner::NameIs(std::string_view localName) const
{
    // Compares without the prefix, so "x:row" matches "row".
    const std::size_t colon = m_name.rfind(':');
    return (colon == std::string_view::npos ? m_name : m_name.substr(colon + 1)) == localName;
}

bool XmlByteScanner::Attribute(std::string_view qualifiedName, std::string &value) const
{
    // Walks the attributes of the latest start tag without bounds checks. ScanStartTag has already
    // verified that each one has a name, an equals sign and a closed quoted value.
    const char *p = m_attributes.data();
    const char *end = p + m_attributes.size();
    while (true) {
        p = SkipSpaceFrom(p, end);
        const std::string_view name = NameFrom(p, end);
        if (name.empty())
            return false;
        // The added 1 steps over the equals sign.
        p = SkipSpaceFrom(p, end) + 1;
        p = SkipSpaceFrom(p, end);
        const char quote = *p++;
        const char *close = static_cast<const char *>(std::memchr(p, quote, std::size_t(end - p)));
        if (name == qualifiedName) {
            const std::string_view raw(p, std::size_t(close - p));
            // Without references or white space to normalise, the raw bytes are the value and can
            // be copied directly.
            if (!Contains(raw, '&') && !Contains(raw, '\r') && !Contains(raw, '\n') && !Contains(raw, '\t')) {
                value.assign(raw);
                return true;
            }
            value.clear();
            return Expand(raw, ExpandMode::Attribute, value);
        }
        p = close + 1;
    }
}

std::string_view XmlByteScanner::Text() const
{
    return m_text;
}

XmlByteScanner::Token XmlByteScanner::Fail()
{
    m_failed = true;
    return Token::Error;
}

XmlByteScanner::Token XmlByteScanner::ScanText()
{
    const char *start = m_p;
    const void *lessThan = std::memchr(m_p, '<', std::size_t(m_end - m_p));
    // Text that runs to the end of the input is still returned; the next call then fails because
    // an element is open.
    m_p = lessThan ? static_cast<const char *>(lessThan) : m_end;
    m_text = std::string_view(start, std::size_t(m_p - start));
    // Plain text stays a view into the buffer; only text with references or carriage returns is
    // copied and rewritten.
    if (Contains(m_text, '&') || Contains(m_text, '\r')) {
        m_expanded.clear();
        if (!Expand(m_text, ExpandMode::Text, m_expanded))
            return Fail();
        m_text = m_expanded;
    }
    return Token::Text;
}

XmlByteScanner::Token XmlByteScanner::ScanEndTag()
{
    m_p += 2;
    const std::string_view name = NameFrom(m_p, m_end);
    m_p = SkipSpaceFrom(m_p, m_end);
    // The end tag must name the innermost open element, so <a><b></a> fails here.
    if (name.empty() || m_p == m_end || *m_p != '>' || m_open.empty() || m_open.back() != name)
        return Fail();
    ++m_p;
    m_open.pop_back();
    m_name = name;
    return Token::EndElement;
}

XmlByteScanner::Token XmlByteScanner::ScanStartTag()
{
    ++m_p;
    const std::string_view name = NameFrom(m_p, m_end);
    // A second root element is refused.
    if (name.empty() || (m_open.empty() && m_rootSeen))
        return Fail();
    const char *attributes = m_p;
    bool empty = false;
    while (true) {
        const char *before = m_p;
        m_p = SkipSpaceFrom(m_p, m_end);
        if (m_p == m_end)
            return Fail();
        if (*m_p == '>' || *m_p == '/') {
            // Spans everything between the element name and the closing bracket or slash, for
            // Attribute to search on demand.
            m_attributes = std::string_view(attributes, std::size_t(m_p - attributes));
            empty = *m_p == '/';
            if (empty && (m_p + 1 == m_end || m_p[1] != '>'))
                return Fail();
            m_p += empty ? 2 : 1;
            break;
        }
        const std::string_view attribute = NameFrom(m_p, m_end);
        if (m_p == before || attribute.empty())
            return Fail();
        m_p = SkipSpaceFrom(m_p, m_end);
        if (m_p == m_end || *m_p != '=')
            return Fail();
        m_p = SkipSpaceFrom(m_p + 1, m_end);
        if (m_p == m_end || (*m_p != '"' && *m_p != '\''))
            return Fail();
        const char quote = *m_p++;
        // Jumps straight to the matching quote, so a ">" inside a value does not end the tag.
        const void *close = std::memchr(m_p, quote, std::size_t(m_end - m_p));
        if (!close)
            return Fail();
        const std::string_view value(m_p, std::size_t(static_cast<const char *>(close) - m_p));
        if (Contains(value, '<'))
            return Fail();
        if (Contains(value, '&')) {
            // The expanded text is discarded; this only makes a malformed reference fail now,
            // while the whole document can still be rejected, and not later in Attribute.
            m_expanded.clear();
            if (!Expand(value, ExpandMode::Attribute, m_expanded))
                return Fail();
        }
        m_p = static_cast<const char *>(close) + 1;
    }
    m_name = name;
    // Pushed for a self-closing tag as well; the pending close makes the next call pop it again.
    m_open.push_back(name);
    m_rootSeen = true;
    m_closePending = empty;
    return Token::StartElement;
}

XmlByteScanner::Token XmlByteScanner::ScanCData()
{
    // Nine is the length of "<![CDATA[".
    m_p += 9;
    const std::string_view rest(m_p, std::size_t(m_end - m_p));
    const std::size_t close = rest.find("]]>");
    if (close == std::string_view::npos || m_open.empty())
        return Fail();
    m_text = rest.substr(0, close);
    m_p += close + 3;
    if (Contains(m_text, '\r')) {
        m_expanded.clear();
        // Cannot fail, because references are not interpreted in this mode.
        Expand(m_text, ExpandMode::CData, m_expanded);
        m_text = m_expanded;
    }
    return Token::Text;
}

bool XmlByteScanner::SkipPast(std::string_view terminator)
{
    // Callers step past the opening mark first, so the dashes of "<!--" cannot double as part of
    // the end mark.
    const std::size_t found = std::string_view(m_p, std::size_t(m_end - m_p)).find(terminator);
    if (found == std::string_view::npos)
        return false;
    m_p += found + terminator.size();
    return true;
}

bool XmlByteScanner::AtText(std::string_view text) const
{
    return std::size_t(m_end - m_p) >= text.size() && std::memcmp(m_p, text.data(), text.size()) == 0;
}

bool XmlByteScanner::Expand(std::string_view raw, ExpandMode how, std::string &out)
{
    // Appends to out, so callers clear it first, and a false result can leave part of the text
    // there.
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\r') {
            // "\r\n" and a lone "\r" are one line end.
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                continue;
            out += how == ExpandMode::Attribute ? ' ' : '\n';
        } else if (how == ExpandMode::Attribute && (c == '\n' || c == '\t')) {
            out += ' ';
        } else if (c == '&' && how != ExpandMode::CData) {
            const std::size_t semicolon = raw.find(';', i + 1);
            // The referenced character is appended directly, so "&#10;" in an attribute stays a
            // line feed while a literal one becomes a space.
            if (semicolon == std::string_view::npos || !ExpandReference(raw.substr(i + 1, semicolon - i - 1), out))
                return false;
            i = semicolon;
        } else {
            out += c;
        }
    }
    return true;
}

bool XmlByteScanner::ExpandReference(std::string_view name, std::string &out)
{
    static const std::pair<std::string_view, char> entities[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto &entity : entities) {
        if (name == entity.first) {
            out += entity.second;
            return true;
        }
    }
    if (name.size() < 2 || name[0] != '#')
        return false;
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    // Eight digits fit in 32 bits in either base, the largest being 0xFFFFFFFF, so the sum below
    // cannot wrap.
    if (digits.empty() || digits.size() > 8)
        return false;
    char32_t codePoint = 0;
    for (const char digit : digits) {
        int value = -1;
        if (digit >= '0' && digit <= '9')
            value = digit - '0';
        else if (hex && digit >= 'a' && digit <= 'f')
            value = digit - 'a' + 10;
        else if (hex && digit >= 'A' && digit <= 'F')
            value = digit - 'A' + 10;
        if (value < 0)
            return false;
        // "#x41" gives 4 * 16 + 1 = 65, the letter A.
        codePoint = codePoint * (hex ? 16 : 10) + char32_t(value);
    }
    if (!IsXmlChar(codePoint))
        return false;
    AppendUtf8(codePoint, out);
    return true;
}

void XmlByteScanner::AppendUtf8(char32_t codePoint, std::string &out)
{
    // Expects a code point that IsXmlChar accepted. The first byte's high bits give the sequence
    // length and each later byte carries six bits: 0xE9 becomes C3 A9, and 0x20AC becomes E2 82
    // AC.
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xC0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += char(0xE0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xF0 | (codePoint >> 18));
        out += char(0x80 | ((codePoint >> 12) & 0x3F));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}
