/*
 * Stores the look index in a small text file and folds it into one of the looks. The file keeps
 * the unfolded index, so a caller steps to the next look by adding one.
 */
#include "harlowen/shell/LookIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace harlowen {

namespace {

const QString LookFile = QStringLiteral("ResultRecord/bkCount.dat");
constexpr int LookCount = 6;
constexpr int EnglishLook = 5;

} // namespace

int BackgroundIndexFile(int mode, int value)
{
    if (mode == 0) {
        // QSaveFile does not create folders.
        QDir().mkpath(QFileInfo(LookFile).path());
        QSaveFile file(LookFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            // The temporary stream flushes at the end of this statement, before the commit.
            QTextStream(&file) << value << '\n';
            file.commit();
        }
        return 0;
    }
    QFile file(LookFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    return QString::fromUtf8(file.readLine()).trimmed().toInt();
}

int LookOf(int lookIndex)
{
    // Index 11 gives look 5; index -1 leaves the remainder -1 and gives look 0.
    const int look = lookIndex % LookCount;
    return look < 0 ? 0 : look;
}

bool IsEnglishLook(int lookIndex)
{
    return LookOf(lookIndex) == EnglishLook;
}

} // namespace harlowen
