/*
 * Makes room before appending, so the limit is tested against the lines already present.
 */
#include "tessaran/shell/RunInfoPane.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace tessaran {

void RunInfoPane::Append(QTextEdit *pane, const QString &html, int lineLimit)
{
    QTextDocument *document = pane->document();
    if (document->blockCount() >= lineLimit) {
        QTextCursor oldest(document);
        // A limit of 500 drops 50 blocks; below 10, qMax still drops one.
        oldest.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, qMax(1, lineLimit / 10));
        oldest.removeSelectedText();
    }
    pane->append(html);
}

} // namespace tessaran
