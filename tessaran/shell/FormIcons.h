#pragma once

#include "common/widgets/PixmapPreload.h"

class QObject;

namespace tessaran {

// The icons of the main window's form: actions, two buttons and a submenu, each a picture under
// "Resource/progIcon/menuicon/". The pictures are decoded ahead, from the constructor on, while
// the form is built.
class FormIcons
{
public:
    FormIcons();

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

    static QString Path(const Entry &entry);
    static QStringList Paths();

    PixmapPreload m_pictures;
};

} // namespace tessaran
