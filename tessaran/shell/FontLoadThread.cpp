#include "tessaran/shell/FontLoadThread.h"

#include <QFontDatabase>

namespace tessaran {

FontLoadThread::~FontLoadThread()
{
    wait();
}

void FontLoadThread::run()
{
    // The font database is shared by all threads and guarded by Qt.
    QFontDatabase().families();
}

} // namespace tessaran
