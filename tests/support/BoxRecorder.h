#pragma once

#include "common/widgets/MessageBoxSeam.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

// Answers every message box while it lives, instead of showing it, and records its request.
class BoxRecorder
{
public:
    using Answer = std::function<QMessageBox::StandardButton(const MessageBoxRequest &)>;

    // Without an answer function a box gets its default button, else its first one.
    explicit BoxRecorder(Answer answer = Answer());
    ~BoxRecorder();

    BoxRecorder(const BoxRecorder &) = delete;
    BoxRecorder &operator=(const BoxRecorder &) = delete;

    QList<MessageBoxRequest> Boxes() const;
    QStringList Texts() const;
    void Clear();

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};
