#pragma once

#include <QString>

class QTextEdit;

namespace tessaran {

// Appending to the run-information pane. The pane keeps at most lineLimit lines; when it
// is full, the oldest tenth goes at once. Removing lines re-lays the whole document out, so
// dropping one line per append (the document's own block limit) would make every append
// of a full pane cost as much as the whole pane.
namespace RunInfoPane {

void Append(QTextEdit *pane, const QString &html, int lineLimit);

} // namespace RunInfoPane

} // namespace tessaran
