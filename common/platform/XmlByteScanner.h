#pragma once

#include <QByteArray>

#include <string>
#include <string_view>
#include <vector>

// A checking XML tokenizer over the UTF-8 bytes of one part of an .xlsx package, for the
// large parts (worksheets, shared strings) where QXmlStreamReader is too slow. It reads
// elements with their attributes, text (character references and the five predefined
// entities expanded, line ends normalised) and CDATA; it skips comments and processing
// instructions. Tags must nest and match, attributes must be quoted, and a document type
// declaration is refused (package parts must not have one): any of these is an error.
// Names are compared without their namespace prefix; namespaces are not resolved.
class XmlByteScanner
{
public:
    enum class Token { StartElement, EndElement, Text, End, Error };

    // data must outlive the scanner. A part in another encoding is first made UTF-8 with
    // ToUtf8.
    explicit XmlByteScanner(const QByteArray &data);

    // The bytes of a part in UTF-8: UTF-16 (told by its byte-order mark) and any encoding
    // its XML declaration names are converted; false for an encoding Qt does not know.
    static bool ToUtf8(QByteArray &data);

    Token Next();

    // The current start or end element's local name is name.
    bool NameIs(std::string_view localName) const;
    // Whether the current start element had an attribute of that (prefixed) name, and its
    // value with the references expanded.
    bool Attribute(std::string_view qualifiedName, std::string &value) const;
    // The current text, valid until the next call of Next.
    std::string_view Text() const;

private:
    enum class ExpandMode { Text, CData, Attribute };

    Token Fail();
    Token ScanText();
    Token ScanEndTag();
    Token ScanStartTag();
    Token ScanCData();
    bool SkipPast(std::string_view terminator);
    bool AtText(std::string_view text) const;
    // Appends raw with its line ends normalised and, but in CDATA, its references expanded
    // (in an attribute value white space becomes blanks); false for a reference that is not
    // well-formed.
    static bool Expand(std::string_view raw, ExpandMode mode, std::string &out);
    static bool ExpandReference(std::string_view name, std::string &out);
    static void AppendUtf8(char32_t codePoint, std::string &out);

    const char *m_p;
    const char *m_end;
    std::vector<std::string_view> m_open;
    bool m_rootSeen = false;
    bool m_closePending = false;
    bool m_failed = false;
    std::string_view m_name;
    std::string_view m_attributes;
    std::string_view m_text;
    std::string m_expanded;
};
