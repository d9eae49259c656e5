#include "tessaran/shell/MainWindow.h"
#include "ui_MainWindow.h"

#include <QEvent>
#include <QMouseEvent>

namespace tessaran {

// A double click clears the run-information pane; the window moves with the mouse -----------

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        ui->textBrowser->clear();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Dragging works only in the full-screen state, where the window has no frame to hold.
void MainWindow::mousePressEvent(QMouseEvent *event)
{
    if (!m_fullScreenNext) {
        m_dragPosX = qRound(event->screenPos().x());
        m_dragPosY = qRound(event->screenPos().y());
    }
    QMainWindow::mousePressEvent(event);
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_fullScreenNext) {
        const int x = qRound(event->screenPos().x());
        const int y = qRound(event->screenPos().y());
        move(pos() + QPoint(x - m_dragPosX, y - m_dragPosY));
        m_dragPosX = x;
        m_dragPosY = y;
    }
    QMainWindow::mouseMoveEvent(event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_fullScreenNext) {
        move(pos() + QPoint(qRound(event->screenPos().x()) - m_dragPosX,
                            qRound(event->screenPos().y()) - m_dragPosY));
    }
    QMainWindow::mouseReleaseEvent(event);
}

} // namespace tessaran
