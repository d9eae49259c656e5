#pragma once

#include <QString>
#include <QtGlobal>
#include <QStringList>

namespace tessaran {

// The parts of Brannock's latest batch of one kind ("deviceInfo" or "lineInfo"): every part
// sent with the same id belongs to the batch, a higher id starts a new batch, lower and
// negative ids are stale.
class InstallBatch
{
public:
    enum class Outcome {
        OtherKind,   // the text does not mention the kind
        NotAnObject, // no JSON object
        WrongType,   // "dataType" does not name the kind
        Stale,       // id below the current batch id, or negative
        Collected,   // metaData appended to the batch
        OverLimit,   // the batch is full: the first part refused (id is filled)
        Dropped      // a later part of a full batch
    };

    // Bounds of one batch: parts, and bytes of their metaData texts.
    static constexpr int MaxParts = 5000;
    static constexpr qint64 MaxBytes = 32 * 1024 * 1024;

    explicit InstallBatch(const QString &kind);

    // Looks at one message of port 8791. For Collected, id and previousId are filled.
    Outcome Receive(const QString &text, int *id, int *previousId);
    // Forgets the current batch id (the texts stay until the next part arrives).
    void ResetId();

    const QStringList &Texts() const;
    int LastId() const;

private:
    QString m_kind;
    QStringList m_texts;
    qint64 m_bytes = 0;
    bool m_full = false;
    int m_lastId = -1;
};

} // namespace tessaran
