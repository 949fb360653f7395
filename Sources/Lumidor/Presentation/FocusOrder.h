#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

namespace lumidor
{

// Keeps Tab moving through a container's children in the order the eye reads them, top to bottom.
// Tab follows the children's order in the item tree; a list view adds its rows in the order it
// creates them, so the rows of a category opened late would come after everything below it.
// Each time Tab or Shift+Tab is pressed in the container's window, just before the focus moves,
// the children's order in the tree is set to their vertical order: for a view's rows that declare
// their `index`, the order of the rows in the model (they may still be sliding into place); for
// anything else, the order of their positions, after the rows. Only the tree order changes:
// nothing moves on screen. (Rows are not restacked otherwise: the tree order is also the order
// in which rows that overlap while they fade in and out are drawn and take clicks.)
class FocusOrder : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // An Item; a QObject to QML, whose qmllint 6.4 cannot see the Item type from this module.
    Q_PROPERTY(QObject *container READ container WRITE setContainer NOTIFY containerChanged)

public:
    using QObject::QObject;

    [[nodiscard]] QQuickItem *container() const { return m_container; }
    void setContainer(QObject *container);

    // Puts the container's children in vertical order now.
    Q_INVOKABLE void arrange();

signals:
    void containerChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow(QQuickWindow *window);

    QPointer<QQuickItem> m_container;
    QPointer<QQuickWindow> m_window;
};

} // namespace lumidor
