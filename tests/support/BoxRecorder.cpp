/*
 * Puts a handler into the message box seam that logs each request and then picks the answer. The
 * log and its mutex sit in a block shared with the handler, so a handler still running after the
 * recorder is gone writes to live memory.
 */
#include "tests/support/BoxRecorder.h"

#include <QMutex>
#include <QMutexLocker>

struct BoxRecorder::Shared
{
    QMutex lock;
    QList<MessageBoxRequest> boxes;
};

BoxRecorder::BoxRecorder(Answer answer)
    : m_shared(std::make_shared<Shared>())
{
    std::shared_ptr<Shared> shared = m_shared;
    MessageBoxSeam::SetHandler([shared, answer](const MessageBoxRequest &request) {
        {
            QMutexLocker locker(&shared->lock);
            shared->boxes.append(request);
        }
        // The mutex is released by now, so an answer function may itself call Boxes() or Clear()
        // without a deadlock.
        return answer ? answer(request) : MessageBoxSeam::DefaultAnswer(request);
    });
}

BoxRecorder::~BoxRecorder()
{
    MessageBoxSeam::SetHandler(MessageBoxSeam::Handler());
}

QList<MessageBoxRequest> BoxRecorder::Boxes() const
{
    QMutexLocker locker(&m_shared->lock);
    return m_shared->boxes;
}

QStringList BoxRecorder::Texts() const
{
    QStringList texts;
    for (const MessageBoxRequest &request : Boxes())
        texts.append(request.text);
    return texts;
}

void BoxRecorder::Clear()
{
    QMutexLocker locker(&m_shared->lock);
    m_shared->boxes.clear();
}
