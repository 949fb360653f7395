#include "FocusOrder.h"

#include <algorithm>
#include <functional>
#include <utility>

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

namespace
{

// Where a child stands once its view has settled: a view's row by its index in the model (while
// rows slide into place, their positions on screen are still the old ones), anything else by its
// position. Rows on their way out come last.
struct Place {
    int group = 0; // 0: a row of a model, 1: anything else, 2: a row being removed
    qreal at = 0;

    friend bool operator<(const Place &first, const Place &second)
    {
        return first.group != second.group ? first.group < second.group : first.at < second.at;
    }
};

Place placeOf(const QQuickItem *item)
{
    const QVariant index = item->property("index");
    if (!index.isValid()) {
        return {1, item->y()};
    }
    const int row = index.toInt();
    return row >= 0 ? Place{0, qreal(row)} : Place{2, item->y()};
}

} // namespace

void FocusOrder::arrange()
{
    if (!m_container) {
        return;
    }
    QList<QQuickItem *> children = m_container->childItems();
    QList<std::pair<Place, QQuickItem *>> places;
    places.reserve(children.size());
    for (QQuickItem *child : children) {
        places.emplace_back(placeOf(child), child);
    }
    std::ranges::stable_sort(places, std::less{}, &std::pair<Place, QQuickItem *>::first);
    QList<QQuickItem *> sorted;
    sorted.reserve(children.size());
    for (const auto &[place, child] : places) {
        sorted.push_back(child);
    }
    if (sorted == children) {
        return;
    }
    for (qsizetype index = 1; index < sorted.size(); ++index) {
        sorted[index]->stackAfter(sorted[index - 1]);
    }
}

} // namespace lumidor
