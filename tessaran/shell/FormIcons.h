#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QThread>

#include <memory>

class QObject;

namespace tessaran {

// The icons of the main window's form: actions, two buttons and a submenu, each a picture under
// "Resource/progIcon/menuicon/". The pictures are read on a thread of their own, started by the
// constructor, while the form is built.
class FormIcons
{
public:
    FormIcons();
    ~FormIcons();

    // Waits for the reading, then gives each object of the form named in the table its icon. An
    // unreadable picture leaves its object without one.
    void Apply(QObject *form);

private:
    struct Entry
    {
        const char *object;
        const char *file;
    };
    static const Entry Entries[];

    void Read();

    QHash<QString, QImage> m_images;
    std::unique_ptr<QThread> m_reader;
};

} // namespace tessaran
