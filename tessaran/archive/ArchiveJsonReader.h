#pragma once

#include "tessaran/model/DeviceRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace tessaran {

// Reads the JSON text of an archive, in UTF-8, straight into its four lists, without
// building a document of it first. Elements of "devices", "connects" and "maps" that are no
// strings give empty texts; "configs" members of another type give empty texts and 0.
class ArchiveJsonReader
{
public:
    struct Lists
    {
        QStringList devices;
        QStringList connects;
        QStringList maps;
        QList<DeviceRecord> configs;
    };

    // False when the text is no JSON object, or one of the four members is no array, or a
    // "configs" element no object; lists is then incomplete.
    bool Read(const QByteArray &json, Lists *lists);

private:
    template <typename ReadElement>
    bool ReadElements(char close, ReadElement readElement);
    bool ReadKey();
    bool ReadMember(Lists *lists);
    template <typename List, typename ReadItem>
    bool ReadList(List *list, ReadItem readItem);
    bool ReadConfig(DeviceRecord *device);
    bool ReadConfigMember(DeviceRecord *device);
    bool ReadTextOrSkip(QString *text);
    bool ReadWholeOrSkip(int *number);

    // Reads the string whose opening quote was read.
    bool ReadString(QString *text);
    bool ReadStringUnits();
    bool ReadEscape();
    bool ReadUtf8Sequence();
    bool SkipNumber();
    bool SkipValue(int depth);
    bool SkipContainer(char close, int depth);
    bool SkipLiteral(const char *literal);
    bool KeyIs(const char *ascii) const;
    bool Take(char c);
    void SkipSpace();
    void Put(char16_t unit);

    const char *m_at = nullptr;
    const char *m_end = nullptr;
    std::vector<char16_t> m_units;
    int m_unitCount = 0;
};

} // namespace tessaran
