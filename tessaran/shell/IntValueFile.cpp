/*
 * Stores one integer as text or reads it back, depending on read; a stored -1 cannot be told from
 * a missing file.
 */
#include "tessaran/shell/IntValueFile.h"

#include <QFile>
#include <QTextStream>

namespace tessaran {

int IntValueFile(const QString &path, bool read, int value)
{
    QFile file(path);
    if (!read) {
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            QTextStream(&file) << value << '\n';
        return -1;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || file.size() == 0)
        return -1;
    return QString::fromUtf8(file.readLine()).trimmed().toInt();
}

} // namespace tessaran
