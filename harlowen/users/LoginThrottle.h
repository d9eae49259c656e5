#pragma once
#include <QHash>
#include <QString>

#include <functional>

namespace harlowen {

// Slows down password guessing: after FreeFailures wrong passwords for one ID every further
// try of that ID waits, FirstWaitMs after the first of them, doubling up to MaxWaitMs. A right
// password clears the ID's count. One per process, kept while the program runs.
class LoginThrottle
{
public:
    static constexpr int FreeFailures = 3;
    static constexpr qint64 FirstWaitMs = 1000;
    static constexpr qint64 MaxWaitMs = 30000;

    using Clock = std::function<qint64()>;

    static LoginThrottle *GetInstance();

    // Milliseconds before the ID may try again; 0 when it may now.
    qint64 WaitMs(const QString &id) const;
    void Failed(const QString &id);
    void Succeeded(const QString &id);
    // The time source in milliseconds (tests set their own; an empty one restores the
    // monotonic clock).
    void SetClock(const Clock &clock);

private:
    struct Record
    {
        int failures = 0;
        qint64 allowedAt = 0;
    };

    qint64 Now() const;

    QHash<QString, Record> m_records;
    Clock m_clock;
};

} // namespace harlowen
