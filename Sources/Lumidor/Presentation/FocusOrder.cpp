#include "FocusOrder.h"

#include <algorithm>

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
    if (m_container) {
        connect(m_container, &QQuickItem::childrenChanged, this, &FocusOrder::watchChildren);
        watchChildren();
    }
    emit containerChanged();
}

void FocusOrder::watchChildren()
{
    if (!m_container) {
        return;
    }
    for (QQuickItem *child : m_container->childItems()) {
        connect(child, &QQuickItem::yChanged, this, &FocusOrder::schedule, Qt::UniqueConnection);
    }
    schedule();
}

void FocusOrder::schedule()
{
    if (m_scheduled) {
        return;
    }
    m_scheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_scheduled = false;
            arrange();
        },
        Qt::QueuedConnection);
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
