#include "FocusOrder.h"

#include <algorithm>

#include <QKeyEvent>

namespace lumidor
{

void FocusOrder::setContainer(QObject *object)
{
    auto *container = qobject_cast<QQuickItem *>(object);
    if (m_container == container) {
        return;
    }
    if (m_container) {
        disconnect(m_container, nullptr, this, nullptr);
    }
    m_container = container;
    watchWindow(m_container ? m_container->window() : nullptr);
    if (m_container) {
        connect(m_container, &QQuickItem::windowChanged, this, &FocusOrder::watchWindow);
    }
    emit containerChanged();
}

void FocusOrder::watchWindow(QQuickWindow *window)
{
    if (m_window) {
        m_window->removeEventFilter(this);
    }
    m_window = window;
    if (m_window) {
        m_window->installEventFilter(this);
    }
}

bool FocusOrder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            arrange();
        }
    }
    return QObject::eventFilter(watched, event);
}

void FocusOrder::arrange()
{
    if (!m_container) {
        return;
    }
    QList<QQuickItem *> children = m_container->childItems();
    QList<QQuickItem *> sorted = children;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QQuickItem *first, const QQuickItem *second) {
        return first->y() < second->y();
    });
    if (sorted == children) {
        return;
    }
    for (qsizetype index = 1; index < sorted.size(); ++index) {
        sorted[index]->stackAfter(sorted[index - 1]);
    }
}

} // namespace lumidor
